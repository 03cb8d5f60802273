// Reading the canvas back: rectangles, single pixels, into an image frame.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics.h"
#include "platform/mathx.h"
#include "platform/render_internal.h"

namespace velmora {

using namespace plat;

namespace {

TDisplay& g_display = g_render.display;

}  // namespace

// Returns a pixmap exactly w by h with opaque alpha throughout. Any part that lies off the canvas,
// or any part where the read fails, stays opaque black. With x=-5, w=20 and an 800-wide canvas, x0
// is 0 and x1 is 15, so the 15 columns that are read land starting at column 5.
TPixmapRef GrabCanvasRect(int x, int y, int w, int h) {
  auto& d = g_display;
  if (!d.renderer || w <= 0 || h <= 0 || w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE) return nullptr;
  auto pm = TPixmap::Create(w, h);
  if (!pm) return nullptr;
  pm->Fill(0xFF000000u);
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, d.canvasW), y1 = std::min(y + h, d.canvasH);
  if (x1 > x0 && y1 > y0) {
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    std::vector<uint32_t> buf((size_t)r.w * r.h);
    if (SDL_RenderReadPixels(d.renderer, &r, SDL_PIXELFORMAT_ARGB8888, buf.data(), r.w * 4) == 0) {
      for (int row = 0; row < r.h; ++row) {
        uint32_t* dst = pm->Row(row + y0 - y) + (x0 - x);
        const uint32_t* src = buf.data() + (size_t)row * r.w;
        for (int i = 0; i < r.w; ++i) dst[i] = src[i] | 0xFF000000u;
      }
    }
  }
  return pm;
}

TPixmapRef GrabCanvas() { return GrabCanvasRect(0, 0, g_display.canvasW, g_display.canvasH); }

uint32_t ReadCanvasPixel(int x, int y) {
  auto& d = g_display;
  // Every pixel that is read has its alpha forced to 255, so a result of 0 can only mean
  // off-canvas or a failed read.
  if (!d.renderer || x < 0 || y < 0 || x >= d.canvasW || y >= d.canvasH) return 0;
  SDL_Rect r{x, y, 1, 1};
  uint32_t px = 0;
  if (SDL_RenderReadPixels(d.renderer, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return 0;
  return px | 0xFF000000u;
}

void GrabImage(const TImageRef& img, float x, float y, int frame) {
  if (!ValidFrame(img, frame) || !g_display.renderer) return;
  // The position is truncated to int, and the grab uses the image's size; the frame is replaced
  // only when the grab produces a pixmap.
  auto pm = GrabCanvasRect((int)x, (int)y, img->Width(), img->Height());
  if (pm) img->SetFramePixmap(frame, *pm);
}

}  // namespace velmora
