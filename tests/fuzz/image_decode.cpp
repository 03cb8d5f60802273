// Fuzz target: the picture decoders (PNG, JPEG, BMP, icon files) and strip
// cutting.
#include <cstddef>
#include <cstdint>

#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/system.h"
#include "platform/services.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetServices({.Log = [](const std::string&) {}});
  auto pm = TPixmap::LoadMemory(data, size);
  if (pm) {
    // Cut a strip whose geometry comes from the input too.
    int cw = 1 + (size > 0 ? data[0] % 8 : 0), ch = 1 + (size > 1 ? data[1] % 8 : 0);
    auto img = TImage::FromPixmapStrip(*pm, cw, ch, 0, 2, IMAGEFLAG_DEFAULT);
    if (img) img->OpaqueAt(1, cw - 1, ch - 1);
    pm->MirrorX();
  }
  TPixmap::LoadIconMemory(data, size);
  return 0;
}
