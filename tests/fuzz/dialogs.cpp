// Fuzz target: the dialog script reader, the phrase splitter, the printer's
// markup removal and layout, and the script lint.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/text_tables.h"
#include "story/dialog_lint.h"
#include "story/dialog_printer.h"
#include "story/dialog_script.h"

using namespace velmora;

// Aborting makes the fuzzer record the input as a crash.
static void Check(bool ok) {
  if (!ok) std::abort();
}

namespace {
// Fixed widths, no drawing.
class FuzzFont : public TImageFont {
 public:
  void DrawString(const std::string&, float, float) override {}
  // Width is length × (first byte mod 13 + 1), so each character is 1 to 13 units wide depending
  // on the input.
  float StringWidth(const std::string& t) override { return float(t.size() * ((unsigned char)t[0] % 13 + 1)); }
  float StringHeight(const std::string&) override { return 17; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Wraps the raw input bytes as a text stream.
  auto s = TextFileReader::CreateStream(std::make_shared<TMemoryStream>(data, size), 1, 0);
  Check(s != nullptr);
  std::vector<std::string> table;
  ReadDialogScript(*s, table);
  // Puts a bound on how many entries the reader may produce from this input.
  Check(table.size() <= size + 1000000);
  static auto font = std::make_shared<FuzzFont>();
  size_t phrases = 0;
  for (const std::string& text : table) {
    Check(text.size() <= DIALOG_MAX_TEXT);
    for (auto& p : SplitDialogPhrases(text, VillageSpeakers())) {
      // At most 200 phrases across all texts. The break leaves only the inner loop, so the
      // remaining texts are still checked against DIALOG_MAX_TEXT.
      if (++phrases > 200) break;
      std::string before = p->Content;
      auto pr = TDialogPrinter::Create(10, 10, p, 220, phrases % 2, 1, font, 300);
      Check(pr->chars.size() <= p->Content.size());
      Check(p->Time >= 1000);
      // Every tag must start at position 1 or later and may end at most one position before it
      // starts.
      for (const auto& t : pr->tags) Check(t.pos_in >= 1 && t.pos_out >= t.pos_in - 1);
      pr->Hurry();
      pr->Update(1);
    }
  }
  // Character widths of c mod 17 (0 to 16) are handed to the lint as both of its tables.
  float cw[256];
  for (int c = 0; c < 256; ++c) cw[c] = float(c % 17);
  (void)LintDialogScript(std::string(reinterpret_cast<const char*>(data), size), {cw, cw});
  return 0;
}
