// Fuzz target: text decoding, numbered tables and phrase lists.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/text_tables.h"

using namespace velmora;

static void Check(bool ok) {
  if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Five passes read the same bytes. Pass 0, with the flag true, reads a numbered table; passes 1
  // to 4 read lines with encodings 1 to 4.
  for (int enc = 0; enc <= 4; ++enc) {
    auto s = TextFileReader::CreateStream(std::make_shared<TMemoryStream>(data, size), enc == 0, enc);
    Check(s != nullptr);
    if (enc == 0) {
      auto table = ReadNumberedTable(*s);
      // No input gives more than 1000 table entries.
      Check(table.size() <= 1000);
    } else {
      std::string line;
      size_t lines = 0;
      while (s->ReadLine(line)) {
        Check(line.size() <= size);
        Check(line.find('\n') == std::string::npos);
        ++lines;
      }
      // Each line is at most as long as the input, holds no newline, and the line count is bounded
      // by the input size.
      Check(lines <= size);
    }
  }
  return 0;
}
