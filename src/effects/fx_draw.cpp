/*
 * Thin wrappers that forward each drawing call to the platform layer's global functions. The
 * `::velmora::` qualification is needed because several wrappers share their platform function's
 * name and would otherwise call themselves. Push and Pop bracket each effect's state changes, so
 * blend, colour, scale and rotation do not leak between effects.
 */
#include "effects/fx_draw.h"

#include "platform/graphics.h"
#include "platform/graphics_state.h"

namespace velmora::fx {

void Push() { PushGraphicsState(); }
void Pop() { PopGraphicsState(); }
void SetOrigin(float x, float y) { ::velmora::SetOrigin(x, y); }
void SetFullViewport() { SetViewport(0, 0, VirtualWidth(), VirtualHeight()); }
void SetBlend(int code) {
  switch (code) {
    // BLEND_SOLID and any unknown code both fall through to SOLID.
    case BLEND_MASK: ::velmora::SetBlend(MASK); break;
    case BLEND_ALPHA: ::velmora::SetBlend(ALPHA); break;
    case BLEND_LIGHT: ::velmora::SetBlend(LIGHT); break;
    case BLEND_SHADE: ::velmora::SetBlend(SHADE); break;
    default: ::velmora::SetBlend(SOLID); break;
  }
}
void SetColor(int r, int g, int b) { ::velmora::SetColor(r, g, b); }
void SetAlpha(float a) { ::velmora::SetAlpha(a); }
void SetScale(float sx, float sy) { ::velmora::SetScale(sx, sy); }
void SetRotation(float degrees) { ::velmora::SetRotation(degrees); }
void SetLineWidth(float w) { ::velmora::SetLineWidth(w); }
void FillRect(float x, float y, float w, float h) { DrawRect(x, y, w, h); }
void Line(float x1, float y1, float x2, float y2) { DrawLine(x1, y1, x2, y2); }
void Oval(float x, float y, float w, float h) { DrawOval(x, y, w, h); }
void DrawImage(const TImageRef& img, float x, float y, int frame) {
  // A null image draws nothing.
  if (img) ::velmora::DrawImage(img, x, y, frame);
}
void DrawImagePart(const TImageRef& img, float x, float y, float w, float h) {
  // Zero or negative sizes draw nothing. The source rectangle is the top-left w × h of frame 0.
  if (img && w > 0 && h > 0) DrawSubImageRect(img, x, y, w, h, 0, 0, w, h, 0);
}
void ApplyColor(TColor& c) { c.Set(); }
// Time and duration are passed unchanged to SetCalcColor.
void ApplyRamp(TColor& c, int t, int T) { c.SetCalcColor(t, T); }

}  // namespace velmora::fx
