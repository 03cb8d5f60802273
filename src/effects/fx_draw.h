// The few drawing operations the effects need, in one place, on top of the
// platform layer's drawing state. Everything here draws in the current
// origin and respects the current viewport.
#pragma once

#include <string>

#include "platform/color.h"
#include "platform/image.h"

namespace velmora {

namespace fx {

// Blend codes of effect files: 1 mask, 3 alpha, 4 light (additive),
// 5 shade (multiplicative); anything else draws without blending.
enum { BLEND_MASK = 1, BLEND_SOLID = 2, BLEND_ALPHA = 3, BLEND_LIGHT = 4, BLEND_SHADE = 5 };

void Push();
void Pop();
void SetOrigin(float x, float y);
void SetFullViewport();
void SetBlend(int code);
void SetColor(int r, int g, int b);
void SetAlpha(float a);
void SetScale(float sx, float sy);
void SetRotation(float degrees);
void SetLineWidth(float w);
void FillRect(float x, float y, float w, float h);
void Line(float x1, float y1, float x2, float y2);
void Oval(float x, float y, float w, float h);
// Draws frame `frame` of img with its handle at (x, y); none draws nothing.
void DrawImage(const TImageRef& img, float x, float y, int frame = 0);
// Draws the left w x h part of frame 0 of img with its top-left at (x, y).
void DrawImagePart(const TImageRef& img, float x, float y, float w, float h);
// Applies a colour object (colour, and alpha when it uses alpha).
void ApplyColor(TColor& c);
// The colour ramp at time t of T (sets the drawing colour and alpha).
void ApplyRamp(TColor& c, int t, int T);

}  // namespace fx
}  // namespace velmora

namespace velmora::fx {
// A picture by resource identifier through G_EffectResources, looked up once
// and kept until ResetEffects (none when unknown).
TImageRef Picture(const std::string& id);
void ForgetPictures();
}  // namespace velmora::fx
