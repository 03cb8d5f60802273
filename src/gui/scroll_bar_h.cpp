/*
 * A horizontal slider with a value from 0 to 1. SetPosition sizes the control from the track and
 * marker widths. Draw clips the filled picture at the value and centres the marker there.
 * MouseMove turns the pointer's x into Value while the left button is held, and Update fades the
 * hover glow in and out.
 */
#include "gui/scroll_bar_h.h"

#include <algorithm>

#include "platform/graphics_state.h"
#include "shell/mouse.h"

namespace velmora {

void TScrollBarH::SetPosition(float nx, float ny) {
  // Half the marker width, by integer division: a width of 21 gives 10. The control starts that
  // far left of nx, so a marker centred at value 0 still fits.
  Offset_x = (float)((Image_Marker_off ? Image_Marker_off->Width() : 0) / 2);
  Resize((float)(int)(nx - Offset_x), (float)(int)ny, TrackWidth() + (int)Offset_x, Height);
}

void TScrollBarH::AddedToManager() {
  // Mid handles let Draw place each marker by its centre at (mx, my).
  if (Image_Marker_off) Image_Marker_off->MidHandle();
  if (Image_Marker_on) Image_Marker_on->MidHandle();
}

void TScrollBarH::Update(float dt) {
  if (IsOver) {
    OverAlpha += dt * OverAlphaSpeed;
    if (OverAlpha > 1) OverAlpha = 1;
  } else {
    OverAlpha -= dt * OverAlphaSpeed;
    if (OverAlpha < 0) OverAlpha = 0;
  }
}

void TScrollBarH::Draw() {
  TGraphicsStateGuard guard;
  SetBlend(ALPHA);
  const float e = (float)TrackWidth();
  const float trackY = Image_Empty ? Height / 2.0f - Image_Empty->Height() / 2.0f : 0;
  if (Locked) {
    SetAlpha(0.5f);
    SetColor(100, 100, 100);
    DrawImage(Image_Empty, Offset_x, trackY);
    return;
  }
  DrawImage(Image_Empty, Offset_x, trackY);
  const int cx = (int)_x, cy = (int)_y;
  // The fill is clipped at e * Value + Offset_x. With e = 200 and Value 0.5, 110 pixels show,
  // ending at the marker's centre.
  SetViewport(cx, cy, (int)(e * Value + Offset_x), _height);
  const float fullY = Image_Full ? Height / 2.0f - Image_Full->Height() / 2.0f : 0;
  DrawImage(Image_Full, Offset_x, fullY);
  // Widened by Offset_x on both sides so the marker is not cut off at 0 or 1.
  SetViewport(cx - (int)Offset_x, cy, _width + 2 * (int)Offset_x, _height);
  const float mx = e * Value + Offset_x, my = Height / 2.0f;
  DrawImage(Image_Marker_off, mx, my);
  SetAlpha(OverAlpha);
  DrawImage(Image_Marker_on, mx, my);
}

void TScrollBarH::MouseDown(int button) {
  if (button == 1) IsDown = 1;
}

void TScrollBarH::MouseUp(int button) { IsDown = 0; }

void TScrollBarH::MouseMove(int dx, int dy) {
  if (Locked || !IsDown) return;
  const float e = (float)TrackWidth();
  if (e <= 0) return;  // no track: the value stays
  float ex = G_Mouse.x - _x;
  // The clamp keeps Value within 0..1. With e = 200 and Offset_x = 10, ex is held to 5..205, and
  // ex = 105 gives (105 - 5) / 200 = 0.5.
  ex = std::clamp(ex, Offset_x / 2, e + Offset_x / 2);
  Value = (ex - Offset_x / 2) / e;
  if (auto l = Listener.lock()) l->ScrollBarChanged(ID, Value);
}

TScrollBarHRef CreateScrollBarH(const TImageRef& empty, const TImageRef& full, const TImageRef& markerOff,
                                const TImageRef& markerOn, int height, int id, const TWidgetRef& listener) {
  auto s = std::make_shared<TScrollBarH>();
  s->Image_Empty = empty;
  s->Image_Full = full;
  s->Image_Marker_off = markerOff;
  s->Image_Marker_on = markerOn;
  s->ID = id;
  s->Listener = listener;
  // For example, height 20, an empty track 16 high and a marker 24 high give 24.
  s->Height = std::max({height, empty ? empty->Height() : 0, markerOff ? markerOff->Height() : 0});
  s->SetPosition(0, 0);
  return s;
}

}  // namespace velmora
