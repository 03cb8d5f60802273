// The per-image texture cache: frames uploaded on first use, updated when
// dirty, thresholded copies for MASK drawing, forgotten with the display.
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
TDrawStats& g_stats = g_render.stats;

}  // namespace

void TImageTextures::Release() {
  if (gen == g_display.gen && g_display.renderer) {
    for (auto* t : tex)
      if (t) SDL_DestroyTexture(t);
    for (auto* t : mask)
      if (t) SDL_DestroyTexture(t);
  }
  tex.clear();
  mask.clear();
  maskThreshold.clear();
}

namespace plat {

SDL_Texture* UploadFrameTexture(const TPixmap& pm, bool filtered) {
  auto& d = g_display;
  SDL_Texture* t = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STATIC, pm.Width(), pm.Height());
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, pm.Pixels(), pm.Width() * 4);
  SDL_SetTextureScaleMode(t, filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  ++g_stats.textureUploads;
  return t;
}

// The texture of a frame for the live display (uploading when needed).
// `maskThreshold` >= 0 asks for the copy whose texels with alpha below it are
// transparent and the rest opaque.
SDL_Texture* FrameTexture(const TImage& cimg, int frame, int maskThreshold) {
  auto& img = const_cast<TImage&>(cimg);
  TImageTextures* tc = img.Textures();
  auto& d = g_display;
  if (!tc || !d.renderer) return nullptr;
  if (tc->gen != d.gen) {
    // Textures of an earlier display were destroyed with its renderer.
    tc->tex.clear();
    tc->mask.clear();
    tc->maskThreshold.clear();
    tc->gen = d.gen;
  }
  size_t n = (size_t)img.Frames();
  if (tc->tex.size() != n) {
    tc->tex.resize(n, nullptr);
    tc->mask.resize(n, nullptr);
    tc->maskThreshold.resize(n, -1);
  }
  bool filtered = (img.Flags() & IMAGEFLAG_FILTERED) != 0;
  if (img.Dirty(frame)) {
    if (tc->tex[frame]) {
      SDL_UpdateTexture(tc->tex[frame], nullptr, img.Pixmap(frame)->Pixels(), img.Width() * 4);
      ++g_stats.textureUploads;
    }
    if (tc->mask[frame]) {
      SDL_DestroyTexture(tc->mask[frame]);
      tc->mask[frame] = nullptr;
      tc->maskThreshold[frame] = -1;
    }
    img.ClearDirty(frame);
  }
  if (maskThreshold < 0) {
    if (!tc->tex[frame]) tc->tex[frame] = UploadFrameTexture(*img.Pixmap(frame), filtered);
    return tc->tex[frame];
  }
  if (tc->mask[frame] && tc->maskThreshold[frame] == maskThreshold) return tc->mask[frame];
  if (tc->mask[frame]) SDL_DestroyTexture(tc->mask[frame]);
  const TPixmap& src = *img.Pixmap(frame);
  TPixmap& tmp = g_render.maskCopy;
  if (tmp.Width() != src.Width() || tmp.Height() != src.Height()) tmp = TPixmap(src.Width(), src.Height());
  const uint32_t* sp = src.Pixels();
  uint32_t* dp = tmp.Pixels();
  size_t cnt = (size_t)src.Width() * src.Height();
  for (size_t i = 0; i < cnt; ++i)
    dp[i] = ((int)(sp[i] >> 24) >= maskThreshold) ? (sp[i] | 0xFF000000u) : (sp[i] & 0x00FFFFFFu);
  tc->mask[frame] = UploadFrameTexture(tmp, filtered);
  tc->maskThreshold[frame] = maskThreshold;
  return tc->mask[frame];
}

}  // namespace plat

}  // namespace velmora
