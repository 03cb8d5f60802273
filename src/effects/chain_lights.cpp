/*
 * Runs the lamp chains. CreateChain appends lamps to a class-wide list, UpdateLights uses the
 * clock to decide which lamp of each chain is lit, and DrawLights paints every lamp. One
 * file-level flag switches the running light for all chains at once. Go restarts each lamp's cycle
 * from now, and Clear drops all lamps and turns the flag back on. The free functions at the end
 * forward to the statics.
 */
#include "effects/chain_lights.h"

#include <algorithm>
#include <cmath>

#include "effects/effects_env.h"
#include "effects/fx_draw.h"

namespace velmora {
namespace {
bool g_running = true;
// Numbers chains in creation order; Clear does not reset it.
int g_chains = 0;
}  // namespace

std::vector<TChainLightsRef>& TChainLights::List() {
  static std::vector<TChainLightsRef> list;
  return list;
}

TChainLightsRef TChainLights::CreateChain(int x1, int y1, int x2, int y2, int count, int speed) {
  if (count < 1) return nullptr;
  // speed 5 gives 50 ms per lamp, and speed 0 or below gives 10 ms.
  int stepMs = std::max(1, speed) * 10;
  int now = EffectsNow();
  int chain = ++g_chains;
  // The chain's direction in degrees from atan2, truncated toward zero.
  int ang = static_cast<int>(std::atan2(static_cast<double>(y2 - y1), static_cast<double>(x2 - x1)) * 180.0 /
                             3.14159265358979323846);
  TChainLightsRef first;
  for (int i = 0; i < count; ++i) {
    auto l = std::make_shared<TChainLights>();
    // Lamps spread evenly with both ends included: 5 lamps from x 0 to x 100 sit at 0, 25, 50, 75
    // and 100; a single lamp sits at the first point.
    float f = count > 1 ? static_cast<float>(i) / (count - 1) : 0.0f;
    l->ID = i;
    l->angle = ang;
    l->x = static_cast<int>(x1 + (x2 - x1) * f);
    l->y = static_cast<int>(y1 + (y2 - y1) * f);
    l->step = stepMs;
    // One run along the chain visits every lamp once: 5 lamps at 50 ms give 250 ms.
    l->cycleTime = stepMs * count;
    l->updTime = now;
    l->chain = chain;
    List().push_back(l);
    if (!first) first = l;
  }
  return first;
}

void TChainLights::Stop() { g_running = false; }
void TChainLights::Go() {
  g_running = true;
  int now = EffectsNow();
  for (auto& l : List()) l->updTime = now;
}
bool TChainLights::Running() { return g_running; }

void TChainLights::UpdateLights(float dt) {
  int now = EffectsNow();
  for (auto& l : List()) {
    bool lit = false;
    if (g_running && l->cycleTime > 0) {
      int into = now - l->updTime;
      // A clock reading before updTime counts as the start of the cycle.
      if (into < 0) into = 0;
      // With step 50 and cycleTime 250, 260 ms in gives 10 / 50 = lamp 0, and 130 ms in gives lamp
      // 2.
      lit = (into % l->cycleTime) / l->step == l->ID;
    }
    l->ON = lit ? 1 : 0;
    // Lamps light at once and glow out slowly.
    if (l->ON)
      l->alpha = 1;
    else
      l->alpha = std::max(0.0f, l->alpha - 0.05f * dt);
  }
}

void TChainLights::DrawLights() {
  TImageRef img = fx::Picture("IMAGE_LIGHT");
  fx::Push();
  fx::SetBlend(fx::BLEND_LIGHT);
  fx::SetRotation(0);
  for (auto& l : List()) {
    // The dark lamp.
    fx::SetScale(1, 1);
    fx::SetColor(120, 90, 40);
    fx::SetAlpha(0.6f);
    fx::Oval(l->x - 2.0f, l->y - 2.0f, 4, 4);
    if (l->alpha <= 0) continue;
    fx::SetColor(255, 210, 120);
    fx::SetAlpha(l->alpha);
    fx::Oval(l->x - 2.0f, l->y - 2.0f, 4, 4);
    if (img) {
      // The glow picture is shrunk to 0.35 and drawn at 80% of the lamp's alpha.
      fx::SetScale(0.35f, 0.35f);
      fx::SetAlpha(l->alpha * 0.8f);
      fx::DrawImage(img, static_cast<float>(l->x), static_cast<float>(l->y));
    }
  }
  fx::Pop();
}

void TChainLights::Clear() {
  List().clear();
  g_running = true;
}

void ChainLightsUpdate(float dt) { TChainLights::UpdateLights(dt); }
void ChainLightsDraw() { TChainLights::DrawLights(); }
void ChainLightsClear() { TChainLights::Clear(); }

}  // namespace velmora
