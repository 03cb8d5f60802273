// Fuzz target: the line tag reader (ReadTagLine, TagName, TagAttr).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/xml.h"
#include "core/stream.h"

using namespace velmora;

static void Check(bool ok) {
  if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream s(data, size);
  // The names mix real attribute names with an empty name and the `=`, quote and space characters
  // of the tag syntax, so TagAttr is also asked for names that cannot be well-formed attributes.
  static const char* names[] = {"x", "y", "id", "name", "type", "image", "", "=", "\"", " "};
  // An empty line ends the input. The 100000 cap stops the loop if the reader keeps returning
  // non-empty lines without moving on, so a stuck reader cannot hang the target.
  for (int guard = 0; guard < 100000; ++guard) {
    std::string line = ReadTagLine(s);
    if (line.empty()) break;
    Check(line.front() != ' ' && line.back() != ' ');
    std::string name = TagName(line);
    for (unsigned char c : name) Check(!(c >= 'A' && c <= 'Z'));
    for (const char* n : names) {
      std::string v = TagAttr(line, n);
      // A returned value must occur somewhere in the line, so TagAttr may only cut values out of
      // the line, never build new text.
      Check(v.empty() || line.find(v) != std::string::npos);
    }
    // Names taken from the line itself.
    for (size_t k = 1; k + 1 < line.size() && k < 8; ++k) {
      // Three-character slices starting at positions 1 to 7 serve as names; near the end of a
      // short line the slice is shorter than three.
      std::string v = TagAttr(line, line.substr(k, 3));
      Check(v.empty() || line.find(v) != std::string::npos);
    }
  }
  return 0;
}
