/*
 * Attaches particle emitters to a game object held by a weak reference, moving them onto the
 * object every update. TEvilSmoke and TFreezeEffect run and draw their own emitters; they stop
 * them when the object is gone and die once the emitters are dead. TVillageEvilSmoke only
 * positions its emitters, leaving update and draw to the sink list they were added to.
 */
#include "effects/block_smoke.h"

#include <algorithm>

namespace velmora {

// ---- TEvilSmoke ----

std::shared_ptr<TEvilSmoke> TEvilSmoke::Create(const TVisualTargetRef& block, const std::string& effect) {
  auto s = std::make_shared<TEvilSmoke>();
  s->Block = block;
  // With a null target, the emitters start at (0, 0).
  float x = block ? block->TargetX() : 0, y = block ? block->TargetY() : 0;
  s->Emitter = TEmitter::Create(x, y, effect, 0);
  AddVisual(s);
  return s;
}

void TEvilSmoke::GamePause(int p) { Paused = p; }

void TEvilSmoke::Kill() {
  if (Emitter) Emitter->Stop();
  // Dropping the block makes the next Follow stop the emitter as well.
  Block.reset();
}

void TEvilSmoke::Follow(TEmitter& e, float dx, float dy) {
  if (auto b = Block.lock()) {
    // The current and old positions are both set to the block's point plus the offset.
    e.x = e.oldX = b->TargetX() + dx;
    e.y = e.oldY = b->TargetY() + dy;
  } else {
    e.Stop();  // the block is gone
  }
}

void TEvilSmoke::Update(float dt) {
  if (!Emitter) {
    Death = 1;
    return;
  }
  Follow(*Emitter, 0, -10);
  if (!Paused)
    Emitter->Update(dt);
  else
    Emitter->OldTime = 0;  // held: no burst of particles on resuming
  // The smoke ends only when its emitter reports Death, which lets particles already out finish
  // first.
  if (Emitter->Death) Death = 1;
}

void TEvilSmoke::Draw() {
  if (Emitter) Emitter->Draw(1.0f);
}

// ---- TFreezeEffect ----

std::shared_ptr<TFreezeEffect> TFreezeEffect::Create(const TVisualTargetRef& block, const std::string& effect,
                                                     const std::string& effect2) {
  auto s = std::make_shared<TFreezeEffect>();
  s->Block = block;
  float x = block ? block->TargetX() : 0, y = block ? block->TargetY() : 0;
  s->Emitter = TEmitter::Create(x, y, effect, 0);
  s->Emitter2 = TEmitter::Create(x, y, effect2, 0);
  AddVisual(s);
  return s;
}

void TFreezeEffect::Update(float dt) {
  bool alive = false;
  // Both emitters are handled alike, and a null one is skipped. If both are null, alive stays
  // false and the effect dies at once.
  for (TEmitterRef* e : {&Emitter, &Emitter2}) {
    if (!*e) continue;
    if (!Block.lock()) (*e)->Stop();
    Follow(**e, 0, 0);
    if (!Paused)
      (*e)->Update(dt);
    else
      (*e)->OldTime = 0;
    alive = alive || !(*e)->Death;
  }
  if (!alive) Death = 1;
}

void TFreezeEffect::Draw() {
  if (Emitter) Emitter->Draw(1.0f);
  if (Emitter2) Emitter2->Draw(1.0f);
}

// ---- TVillageEvilSmoke ----

std::shared_ptr<TVillageEvilSmoke> TVillageEvilSmoke::Create(const TVisualTargetRef& creature, TList<TEmitter>& sink) {
  auto s = std::make_shared<TVillageEvilSmoke>();
  s->Creature = creature;
  float x = creature ? creature->TargetX() : 0, y = creature ? creature->TargetY() : 0;
  s->Emitter = TEmitter::Create(x, y, "EFFECT_SMOKE02_VILLAGE", 0);
  s->Emitter2 = TEmitter::Create(x, y, "EFFECT_SMOKE01_VILLAGE", 0);
  // The sink updates and draws these emitters, which is why Draw here is empty.
  if (s->Emitter) sink.AddLast(s->Emitter);
  if (s->Emitter2) sink.AddLast(s->Emitter2);
  AddVisual(s);
  return s;
}

void TVillageEvilSmoke::Kill() {
  if (Emitter) Emitter->Death = 1;
  if (Emitter2) Emitter2->Death = 1;
  Death = 1;
}

void TVillageEvilSmoke::Pause(int flag) {
  if (Emitter) Emitter->Pause = flag;
  if (Emitter2) Emitter2->Pause = flag;
}

void TVillageEvilSmoke::Update(float dt) {
  // Once the villager is gone, Kill marks both emitters and this smoke dead at once.
  auto c = Creature.lock();
  if (!c) {
    Kill();
    return;
  }
  for (TEmitterRef* e : {&Emitter, &Emitter2}) {
    if (!*e) continue;
    (*e)->x = (*e)->oldX = c->TargetX();
    (*e)->y = (*e)->oldY = c->TargetY() - 5;
  }
  // The second emitter's rate climbs by 0.004 per unit of dt and stops at 30.
  if (Emitter2) Emitter2->GenSpeed = std::min(30.0f, Emitter2->GenSpeed + 0.004f * dt);
}

}  // namespace velmora
