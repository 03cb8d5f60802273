#include "game/water.h"

#include <algorithm>
#include <cmath>

#include "content/res_manager.h"
#include "core/list.h"
#include "effects/emitter.h"
#include "effects/fish.h"
#include "game/block.h"
#include "game/game_state.h"
#include "physics/phys_engine.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/random.h"
#include "shell/globals.h"

namespace velmora {

namespace {

constexpr float kPi = 3.14159265358979f;
// A column never swings further than this from the calm surface, whatever
// the disturbances add up to.
constexpr float kMaxHeight = 60.0f;

float Clean(float v) {
  if (!std::isfinite(v)) return 0;
  return std::clamp(v, -kMaxHeight, kMaxHeight);
}

// The splash emitters of every water (drawn over the surface).
TList<TEmitter>& Splashes() {
  static TList<TEmitter> list;
  return list;
}

}  // namespace

std::vector<TVector> TWater::WaterArray(int x0, int spacing, int count) {
  std::vector<TVector> out;
  if (count < 0) count = 0;
  out.reserve(size_t(count) + 1);
  for (int i = 0; i <= count; ++i) out.emplace_back(float(x0 + i * spacing), float(Rand(-2, 2)));
  return out;
}

std::shared_ptr<TWater> TWater::Create(const std::vector<TVector>& columns, int level) {
  if (columns.size() < 3) return nullptr;
  auto w = std::make_shared<TWater>();
  w->H0 = columns;
  w->H = columns;
  w->H1 = columns;
  w->cH.clear();
  for (const auto& c : columns) w->cH.emplace_back(c.y, 0.0f);
  w->WaterLevel = level;
  w->FishTime = G_Now;
  w->WaveGenTime = G_Now;
  return w;
}

float TWater::SurfaceY(int i) const {
  if (i < 0 || i >= int(cH.size())) return float(WaterLevel);
  return float(WaterLevel) + cH[size_t(i)].x;
}

int TWater::NearestInner(float x) const {
  int n = Columns();
  if (n < 3) return -1;
  int best = 1;
  float bestD = std::fabs(H[1].x - x);
  for (int i = 2; i < n - 1; ++i) {
    float d = std::fabs(H[size_t(i)].x - x);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

void TWater::Set(int i, float f) {
  if (i < 0 || i >= int(H0.size()) || !std::isfinite(f)) return;
  H0[size_t(i)].y = Clean(H0[size_t(i)].y + f);
}

void TWater::Remove() {
  if (Effect) Effect->Stop();
  Effect.reset();
  Splashes().Clear();
}

void TWater::Update(float dt) {
  if (!std::isfinite(dt) || dt <= 0) dt = 1;
  const int n = Columns();
  if (n < 3) return;
  if (Effect) Effect->Update(dt);

  // Between steps the shown surface moves toward the next heights.
  for (auto& c : cH) c.x = Clean(c.x + c.y);
  ++count;
  if (count >= steps) {
    count = 0;
    // A long frame must not make the step count 0 (a division by zero
    // would follow): at least one update per step.
    steps = std::max(1, int(10.0f / dt));
    for (int i = 1; i < n - 1; ++i) {
      size_t k = size_t(i);
      H1[k].y = Clean(((H[k - 1].y + H[k + 1].y) / 1.9f - H0[k].y) * DampingCoef);
    }
    for (int i = 0; i < n; ++i) {
      size_t k = size_t(i);
      H0[k].y = H[k].y;
      H[k].y = H1[k].y;
      cH[k].x = H0[k].y;
      cH[k].y = (H[k].y - H0[k].y) / float(steps);
    }
  }

  const int now = G_Now;
  // A shoal of fish now and then, only where there is water to jump from.
  if (WaterLevel < 550 && now - FishTime >= FishGenTime && Rand(0, std::max(0, int(30.0f / dt))) == 0) {
    FishTime = now;
    int fish = Rand(1, 5) + 1;
    for (int i = 0; i < fish; ++i) {
      float y = float(Rand(WaterLevel, 550));
      if (Rand(0, 1) == 0) TFish::Create(float(Rand(50, 100)), y, 1);
      else TFish::Create(float(Rand(700, 800)), y, -1);
    }
  }

  // Waves pushed in from both edges in bursts.
  if (WaveGen && n >= 7 && now - WaveGenTime >= WavePeriod) {
    int lo = int(1.0f / dt), hi = int(3.0f / dt);
    if (Rand(std::min(lo, hi), std::max(lo, hi)) == 1) {
      Set(1, -WaveSize / 2.2f);
      Set(2, -WaveSize);
      Set(3, -WaveSize / 2.2f);
      Set(n - 4, WaveSize / 2.2f);
      Set(n - 3, WaveSize);
      Set(n - 2, WaveSize / 2.2f);
      if (++WaveGenNum >= int(WaveSpeed)) {
        WaveGenTime = now;
        WaveGenNum = 0;
      }
    }
  }

  ApplyToBlocks();

  Splashes().ForEach([dt](const std::shared_ptr<TEmitter>& e) {
    e->Update(dt);
    if (e->Death) Splashes().Remove(e);
  });
}

void TWater::ApplyToBlocks() {
  const int n = Columns();
  if (n < 3) return;
  for (auto it = G_Blocks.begin(); it.Valid(); it.Next()) {
    const auto& block = it.Value();
    if (!block || !block->Group) continue;
    int guard = 0;
    for (auto p = block->Group->frstp; p && guard < 64; p = p->nxt, ++guard) {
      if (!std::isfinite(p->x) || !std::isfinite(p->y)) continue;
      float r = p->radius;
      // Splash: the first touch of the surface near a column.
      if (!p->WaterDrop) {
        for (int i = 1; i < n - 1; ++i) {
          float sy = SurfaceY(i);
          if (std::fabs(p->x - H[size_t(i)].x) <= 2 * r && std::fabs(p->y - sy) <= 2 * r) {
            for (int k = 0; k < 2; ++k) {
              if (auto e = TEmitter::Create(p->x, p->y + 14, "EFFECT_SPLASH")) Splashes().AddLast(e);
            }
            Set(i - 1, -3);
            Set(i, -7);
            Set(i + 1, -3);
            p->WaterDrop = 1;
            p->oy += 8;
            break;
          }
        }
      }
      // Buoyancy below the surface.
      if (p->static_ || p->mass <= 0) continue;
      int i = NearestInner(p->x);
      float sy = SurfaceY(i);
      if (p->y >= sy) {
        p->underwater = 1;
        float depth = p->y - sy;
        p->y += -0.027f * r + 0.0006f * depth;
      } else {
        p->underwater = 0;
      }
    }
  }
}

void TWater::Draw() {
  const int n = Columns();
  if (n < 2) return;
  TGraphicsStateGuard guard;
  SetRotation(0);
  SetScale(1, 1);
  SetColor(255, 255, 255);
  SetHandle(0, 0);
  TFish::DrawFishes();
  if (Effect) Effect->Draw();

  static TImageRef big, band;
  big = G_ResManager ? G_ResManager->GetImage("IMAGE_WATER_BIG_TEX") : nullptr;
  band = G_ResManager ? G_ResManager->GetImage("IMAGE_WATER_TEX") : nullptr;

  // The body: one textured quad per pair of columns, surface to the bottom.
  SetBlend(ALPHA);
  SetAlpha(0.7f);
  const float last = float(n - 1);
  for (int i = 0; i + 1 < n; ++i) {
    float x0 = H[size_t(i)].x, x1 = H[size_t(i) + 1].x;
    float y0 = SurfaceY(i), y1 = SurfaceY(i + 1);
    float u0 = float(i) / last, u1 = float(i + 1) / last;
    float q[16] = {x0, y0, u0, 0, x1, y1, u1, 0, x1, 600, u1, 1, x0, 600, u0, 1};
    if (big) {
      DrawImagePoly(big, q, 4);
    } else {
      SetColor(60, 140, 200);
      float p[8] = {x0, y0, x1, y1, x1, 600, x0, 600};
      DrawPoly(p, 4);
    }
  }

  // The surface band: the whole texture per segment, its edges standing
  // across the surface at the mean angle of the neighbouring segments.
  SetAlpha(1);
  SetColor(255, 255, 255);
  auto segAngle = [&](int i) {
    float dx = H[size_t(i) + 1].x - H[size_t(i)].x;
    float dy = SurfaceY(i + 1) - SurfaceY(i);
    return std::atan2(dy, dx) * 180.0f / kPi;
  };
  const int segs = n - 1;
  float leftAngle = segAngle(0);
  for (int i = 0; i < segs; ++i) {
    float rightAngle = i + 2 < segs ? (segAngle(i) + segAngle(i + 2)) / 2 : segAngle(i);
    auto edge = [](float x, float y, float deg, float& tx, float& ty, float& bx, float& by) {
      float a = deg * kPi / 180.0f;
      // At right angles to the edge angle, 4 px either side; raised by 4.
      float nx = -std::sin(a) * 4, ny = std::cos(a) * 4;
      tx = x - nx;
      ty = y - ny - 4;
      bx = x + nx;
      by = y + ny - 4;
    };
    float ltx, lty, lbx, lby, rtx, rty, rbx, rby;
    edge(H[size_t(i)].x, SurfaceY(i), leftAngle, ltx, lty, lbx, lby);
    edge(H[size_t(i) + 1].x, SurfaceY(i + 1), rightAngle, rtx, rty, rbx, rby);
    float q[16] = {ltx, lty, 0, 0, rtx, rty, 1, 0, rbx, rby, 1, 1, lbx, lby, 0, 1};
    if (band) {
      DrawImagePoly(band, q, 4);
    } else {
      SetColor(200, 235, 255);
      float p[8] = {ltx, lty, rtx, rty, rbx, rby, lbx, lby};
      DrawPoly(p, 4);
    }
    leftAngle = rightAngle;
  }
  SetColor(255, 255, 255);
  for (auto& e : Splashes()) e.Draw();
}

}  // namespace velmora
