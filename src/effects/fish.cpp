/*
 * Spawns a fish that leaps out of the water with a random speed, size and colour, flies a gravity
 * arc and dies once it has fallen back 10 units below the surface it started from. Drawing goes
 * through DrawFishes, which walks the shared visuals list and draws each live fish. A fish is
 * drawn from the image strip when one exists, or otherwise from two ovals.
 */
#include "effects/fish.h"

#include <cmath>

#include "effects/fx_draw.h"
#include "effects/fx_random.h"
#include "platform/mathx.h"

namespace velmora {

std::shared_ptr<TFish> TFish::Create(float x, float y, int dir) {
  auto f = std::make_shared<TFish>();
  f->x = x;
  f->y = y;
  f->water_y = y;
  // Only the sign of dir matters: 0 or any positive value jumps right.
  f->dx = (dir < 0 ? -1.0f : 1.0f) * FxRnd(1.2f, 2.2f);
  f->dy = -FxRnd(3.5f, 5.5f);
  f->scale = FxRnd(0.6f, 1.0f);
  f->_angle_speed = FxRnd(15, 25);
  f->image = fx::Picture("IMAGE_FISH");
  f->Color = TColor::Create(FxRand(200, 255), FxRand(120, 180), FxRand(60, 110));
  f->Drawable = 0;  // the water draws fish
  AddVisual(f);
  return f;
}

void TFish::DrawFishes() {
  for (auto it = G_VisualsList.begin(); it.Valid(); it.Next())
    if (auto* f = dynamic_cast<TFish*>(&*it))
      if (!f->Death) f->Draw();
}

void TFish::Update(float dt) {
  x += dx * dt;
  y += dy * dt;
  // Gravity of 0.15 per frame turns the upward speed of 3.5 to 5.5 into a fall after about 23 to
  // 37 frames.
  dy += 0.15f * dt;
  // The body follows its flight path.
  angle = ATan2(dy, dx);
  _angle += _angle_speed * dt;
  // Requiring dy > 0 keeps a fish that starts at the surface alive while it rises.
  if (dy > 0 && y > water_y + 10) Death = 1;
  // With _angle_speed at 20 per frame, the strip frame advances every 3 frames and wraps at the
  // frame count.
  if (image && image->Frames() > 1) frame = static_cast<int>(_angle / 60) % image->Frames();
}

void TFish::Draw() {
  fx::Push();
  fx::SetBlend(fx::BLEND_ALPHA);
  fx::SetAlpha(1);
  // The wag adds up to ±8 degrees around the flight direction.
  fx::SetRotation(angle + Sin(_angle) * 8);
  fx::SetScale(scale, scale);
  if (image) {
    fx::SetColor(255, 255, 255);
    fx::DrawImage(image, x, y, frame);
  } else {
    // A drawn fish: body and tail.
    if (Color) fx::SetColor(Color->r, Color->g, Color->b);
    // The drawn fish stays unrotated, and its heading is shown only by where the tail is placed.
    fx::SetRotation(0);
    float s = scale;
    float ca = Cos(angle), sa = Sin(angle);
    fx::Oval(x - 9 * s, y - 4 * s, 18 * s, 8 * s);
    // Centres the tail 11·s behind the body along the heading: at angle 0 it sits at x − 11·s and
    // bobs by up to 2 with the wag.
    fx::Oval(x - ca * 11 * s - 3 * s, y - sa * 11 * s - 3 * s + Sin(_angle) * 2, 6 * s, 6 * s);
  }
  fx::Pop();
}

}  // namespace velmora
