// Writes the game's icon in the sizes desktops use (hicolor theme) from the
// data set's Velmora.ico: make_icons <Velmora.ico> <output folder>.
#include <cstdio>
#include <string>
#include <vector>

#include "core/stream.h"
#include "platform/pixmap.h"

using namespace velmora;

// Exits with 2 on a usage error and with 1 on any read, decode or write failure.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icons ICON.ico OUTDIR\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(argv[1], bytes)) {
    std::fprintf(stderr, "make_icons: cannot read %s\n", argv[1]);
    return 1;
  }
  TPixmapRef src = TPixmap::LoadIconMemory(bytes.data(), bytes.size());
  // A picture of width zero or less counts as empty.
  if (!src || src->Width() <= 0) {
    std::fprintf(stderr, "make_icons: %s holds no picture\n", argv[1]);
    return 1;
  }
  // Each size is resampled directly from the source, not from the previous size.
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    TPixmapRef dst = TPixmap::Create(size, size);
    int sw = src->Width(), sh = src->Height();
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Bilinear sample of the source at the pixel's centre.
        float fx = (x + 0.5f) * sw / size - 0.5f, fy = (y + 0.5f) * sh / size - 0.5f;
        // Negative positions, which occur when enlarging near the top or left edge, clamp to 0.
        // The right and bottom neighbours clamp to the last row or column.
        int x0 = fx < 0 ? 0 : int(fx), y0 = fy < 0 ? 0 : int(fy);
        int x1 = x0 + 1 < sw ? x0 + 1 : sw - 1, y1 = y0 + 1 < sh ? y0 + 1 : sh - 1;
        float tx = fx - x0, ty = fy - y0;
        if (tx < 0) tx = 0;
        if (ty < 0) ty = 0;
        uint32_t c[4] = {src->ReadPixel(x0, y0), src->ReadPixel(x1, y0), src->ReadPixel(x0, y1), src->ReadPixel(x1, y1)};
        uint32_t out = 0;
        // Each of the four 8-bit channels is interpolated on its own, at shifts 0, 8, 16 and 24.
        for (int sh8 = 0; sh8 < 32; sh8 += 8) {
          float v00 = (c[0] >> sh8) & 255, v10 = (c[1] >> sh8) & 255, v01 = (c[2] >> sh8) & 255,
                v11 = (c[3] >> sh8) & 255;
          float v = (v00 * (1 - tx) + v10 * tx) * (1 - ty) + (v01 * (1 - tx) + v11 * tx) * ty;
          // Adding 0.5 before truncating rounds to the nearest value.
          out |= uint32_t(int(v + 0.5f) & 255) << sh8;
        }
        dst->WritePixel(x, y, out);
      }
    // Each size goes to OUTDIR/NxN/apps/velmora.png.
    std::string dir = std::string(argv[2]) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    CreateDir(dir);
    // The program stops at the first failed write; sizes already written stay on disk.
    if (!dst->SavePNG(dir + "/velmora.png")) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", dir.c_str());
      return 1;
    }
  }
  return 0;
}
