// TRay: the ray bonus. While it lasts the crane carries no creature: holding
// the left button charges and fires a beam straight down that burns the
// topmost block (or wears down the obstacle) under the connector.
#pragma once

#include <memory>

#include "effects/visuals.h"

namespace velmora {

class TAnimImage;
class TLight;
class TElectro;
class TEmitter;
class TBlock;
class TColor;

class TRay : public TVisuals {
 public:
  std::shared_ptr<TAnimImage> Image;  // "IMAGE_LAZER"
  std::shared_ptr<TLight> Light, Light2;
  int state = 0;  // 0 idle, 1 charging, 2 firing
  std::shared_ptr<TElectro> Electro;  // the beam
  int UpdTime = 0;
  int RayTime = 0;      // ms of firing so far
  int RayUpdTime = 0;   // last firing update
  int RayLifeTime = 30000;
  std::shared_ptr<TEmitter> Effect;

  // Charge of the lights 0..1 (full: the ray fires).
  float charge = 0;
  // Where the beam ends now, and what it hits.
  float hitX = 0, hitY = 650;
  std::weak_ptr<TBlock> Target;
  int TargetSince = 0;
  int ObstacleTime = 0, SparkTime = 0;
  int startSound = 0;

  // Turns the crane of G_Player into the ray (the carried creature is lost,
  // counted as released). None without a crane.
  static std::shared_ptr<TRay> Create();
  void Update(float dt) override;
  // The beam and the lights (under the crane) / the flare at the connector.
  void Draw() override;
  void DrawOver();
  // Back to a crane: beam, lights and sounds gone.
  void Remove();
  // The beam column: topmost block within 10 px of x (none when none).
  static std::shared_ptr<TBlock> FindTarget(float x, float fromY);
};

}  // namespace velmora
