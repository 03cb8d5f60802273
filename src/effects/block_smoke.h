// Smoke and frost that ride on a game object and run their own emitters:
// TEvilSmoke over a parasite-held block, TFreezeEffect over a frozen block,
// TVillageEvilSmoke over a villager held by an invader.
#pragma once

#include <memory>

#include "core/list.h"
#include "effects/emitter.h"
#include "effects/visual_target.h"
#include "effects/visuals.h"

namespace velmora {

class TEvilSmoke : public TVisuals {
 public:
  TVisualTargetWeak Block;
  TEmitterRef Emitter;
  int Paused = 0;

  // Smoke of `effect` ("EFFECT_PARAZITE_SMOKE") over the block.
  static std::shared_ptr<TEvilSmoke> Create(const TVisualTargetRef& block,
                                            const std::string& effect = "EFFECT_PARAZITE_SMOKE");
  // Holds the emitters while the game is paused (no burst on resuming).
  void GamePause(int p);
  void Pause(int p) { GamePause(p); }
  // Stops the smoke; it ends once its particles are gone.
  void Kill();
  void Update(float dt) override;
  void Draw() override;

 protected:
  void Follow(TEmitter& e, float dx, float dy);
};

class TFreezeEffect : public TEvilSmoke {
 public:
  TEmitterRef Emitter2;

  static std::shared_ptr<TFreezeEffect> Create(const TVisualTargetRef& block, const std::string& effect = "EFFECT_FROST",
                                               const std::string& effect2 = "EFFECT_ICE");
  void Update(float dt) override;
  void Draw() override;
};

// Its emitters go to the village's emitter list (the sink), which updates
// and draws them; the smoke keeps them on the villager.
class TVillageEvilSmoke : public TVisuals {
 public:
  TVisualTargetWeak Creature;
  TEmitterRef Emitter, Emitter2;

  static std::shared_ptr<TVillageEvilSmoke> Create(const TVisualTargetRef& creature, TList<TEmitter>& sink);
  void Kill();
  void Pause(int flag);
  void Update(float dt) override;
  void Draw() override {}
};

}  // namespace velmora
