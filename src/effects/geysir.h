// TGeysir: a geyser of the snow village that erupts now and then: an
// emitter runs for LifeTime ms, then rests GenTime ms.
#pragma once

#include <memory>

#include "effects/emitter.h"
#include "effects/visuals.h"

namespace velmora {

class TGeysir : public TVisuals {
 public:
  float x = 0, y = 0;
  TEmitterRef Effect;
  int UpdTime = 0, GenTime = 8000, LifeTime = 2500;

  static std::shared_ptr<TGeysir> Create(float x, float y, int genTime = 8000, int lifeTime = 2500);
  // True while an eruption runs.
  bool Erupting() const { return Effect && !Effect->Death && !Effect->GenerationStop; }
  void Update(float dt) override;
  void Draw() override;
};

}  // namespace velmora
