/*
 * Alternates between resting and erupting under one timestamp. After GenTime ms of rest it creates
 * an emitter. After LifeTime ms it stops generation, then drops the emitter once it reports death.
 * The rest timer restarts from that moment.
 */
#include "effects/geysir.h"

namespace velmora {

std::shared_ptr<TGeysir> TGeysir::Create(float x, float y, int genTime, int lifeTime) {
  auto g = std::make_shared<TGeysir>();
  g->x = x;
  g->y = y;
  g->GenTime = genTime;
  g->LifeTime = lifeTime;
  g->UpdTime = EffectsNow();
  AddVisual(g);
  return g;
}

void TGeysir::Update(float dt) {
  int now = EffectsNow();
  if (Effect) {
    // Checking GenerationStop makes Stop run only once per eruption.
    if (!Effect->GenerationStop && now - UpdTime >= LifeTime) {
      Effect->Stop();
      UpdTime = now;
    }
    Effect->Update(dt, now);
    if (Effect->Death) {
      Effect.reset();
      // The next rest period counts from the end of the eruption, not from its stop.
      UpdTime = now;
    }
  } else if (now - UpdTime >= GenTime) {
    // The first eruption comes GenTime ms after creation, since Create sets UpdTime.
    Effect = TEmitter::Create(x, y, "EFFECT_GEYSER", 0);
    UpdTime = now;
  }
}

void TGeysir::Draw() {
  if (Effect) Effect->Draw(1.0f);
}

}  // namespace velmora
