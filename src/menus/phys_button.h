// The title screen's signs: boards hanging from ropes in the menu's physics
// scene, drawn over their corner particles, and the scene's own step (air
// drag on top of the engine's step).
#pragma once

#include <memory>
#include <vector>

#include "physics/phys_engine.h"
#include "platform/image.h"

namespace velmora {

// Air drag of the menu scene: the share of its speed a particle keeps each
// step. Without it a rope pendulum would swing for minutes.
constexpr float kMenuAirDrag = 0.98f;

// Below this speed (pixels per step) a particle stops: low, so that the
// pointer's gentle push is not swallowed.
constexpr float kMenuStopLimit = 0.03f;

// Settings of the menu scene that its file does not carry (the stop limit).
void PrepareMenuPhysics(TPhysEngine& physics);
// One step of the menu scene: the engine's step, then the air drag on every
// free particle.
void MenuPhysicsStep(TPhysEngine& physics, float dt);

// A sign hanging from a rope, drawn as a textured quad over its corner
// particles and hit-tested through the squares of its particles' radii.
class TPhysButton {
 public:
  int ID = 0;
  float x = 0, y = 0;
  int isDown = 0, isOver = 0, wasOver = 0;
  int Hit = 0;  // 1 pressed here, 2 held here
  TImageRef Anim;  // strip: 0 normal, 1 hover, 2 pressed
  TPhysGroupRef Group;
  TPhysParticleRef Center, UpLeft, UpRight, DownLeft, DownRight;
  float OverAlphaSpeed = 0.1f;
  float OverAlpha = 0;

  void Update(float dt);
  void Draw();
  // True when (px, py) lies within +-radius of one of the group's particles.
  bool Contains(float px, float py) const;
  // The four drawn corners (x, y pairs: up-left, up-right, down-right,
  // down-left), scaled 1.3 about (Center.x, Center.y - 5).
  std::vector<float> Quad() const;
};
using TPhysButtonRef = std::shared_ptr<TPhysButton>;

}  // namespace velmora
