// Fuzz target: the bitmap font descriptor, then measuring and drawing a
// text taken from the input. Pages are stubbed as 1 x 1 images.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/bm_font.h"
#include "content/res_manager.h"
#include "core/stream.h"
#include "platform/graphics.h"
#include "platform/services.h"

using namespace velmora;

// Aborting makes the fuzzer record the input as a crash.
static void Check(bool ok) {
  if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs once per process: headless drawing, every font page loaded as a 1 × 1 image, and message
  // boxes that show nothing.
  static bool init = [] {
    SetHeadless(true);
    G_FontPageLoaderHook = [](const std::string&, int) { return TImage::Create(1, 1); };
    SetServices({.MessageBox = [](const std::string&, const std::string&) {}});
    return true;
  }();
  (void)init;
  TMemoryStream s(data, size);
  TBMFontRef f = TBMFont::LoadFrom(s, "data/fonts/f.xml");
  Check(f != nullptr);
  // The counts read from the descriptor must match what was actually stored, and there can be at
  // most 256 pages.
  Check(f->CharCount == static_cast<int>(f->Chars.size()));
  Check(f->KerningCount == static_cast<int>(f->Kernings.size()));
  Check(f->Pages.size() <= 256);
  // The first 64 bytes of the input, or fewer, double as the text to measure and draw.
  std::string text(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
  (void)f->TextWidth(text);
  (void)f->LineHeight();
  for (unsigned char c : text) {
    const TBMChar* ch = f->FindCode(c);
    // A lookup returns either null or the character with exactly that code.
    Check(!ch || ch->id == c);
  }
  f->DrawText(text, 10, 10, true, true);
  SetBMFont(nullptr);
  return 0;
}
