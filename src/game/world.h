// TWorld: the stage container (one instance, G_World). It owns the physics
// world of the level and holds the stage's moving parts: the moving floor,
// the water, and (through their own class-wide lists) the trolleys, the
// pusher and the moving statics.
#pragma once

#include <memory>
#include <string>

#include "core/list.h"
#include "core/stream.h"
#include "physics/phys_engine.h"
#include "physics/static_path.h"

namespace velmora {

class TFloor;
class TWater;
class TImage;
class TEmitter;

class TWorld {
 public:
  TWorld();
  ~TWorld();
  TWorld(const TWorld&) = delete;
  TWorld& operator=(const TWorld&) = delete;

  std::shared_ptr<TPhysEngine> Physics;
  // How many creatures the player must still release (session).
  float CreaturesToRelease = 0;
  // y of the critical line (200 after loading).
  int CriticalLine = 200;
  std::shared_ptr<TPhysEngine_Group> Rope, Mill;
  std::shared_ptr<TPhysEngine_Particle> Center, UpLeft;
  std::shared_ptr<TFloor> MovingFloor;
  std::shared_ptr<TWater> Water;
  // The water's emitter (under the water), when the stage has water.
  std::shared_ptr<TEmitter> WaterEmitter;

  // Loads the physics world (newer tree form / line form) and sets up the
  // crane, the pusher and the chain lights. 0 when the world does not load.
  int Load(const TStreamRef& s);
  int LoadOld(const TStreamRef& s);
  // One frame of the stage: paths, trolleys, water, floor, pusher, physics,
  // thermometer.
  void Update(float dt);
  // Under the blocks / over the blocks.
  void Draw();
  void DrawOver();
  // Empties the stage: physics, pusher, rope, water, floor, trolleys.
  void Clear();

 private:
  int AfterLoad();
};

// The level's moving statics (advanced by TWorld::Update).
extern TStaticPathRef G_StaticPath;
// Emitters of the stage (bursts, dust, puffs): updated by TWorld::Update,
// drawn over the blocks; dead ones leave the list.
extern TList<TEmitter> G_StageEmitters;
// Starts an emitter of the effect at (x, y) in G_StageEmitters (none when the
// effect is unknown).
std::shared_ptr<TEmitter> AddStageEmitter(const std::string& effect, float x, float y);

// A picture of the stage by identifier, looked up once (a missing one is
// remembered as missing until ResetStageImages, which start-up calls after
// the resources are loaded).
std::shared_ptr<TImage> StageImage(const std::string& id);
void ResetStageImages();

// Draws a group's constraints as one textured band 8 px wide (see the
// rope); `knot`, when given, is drawn at the band's start.
void DrawRope(const std::shared_ptr<TPhysEngine_Group>& group, const std::shared_ptr<TImage>& texture,
              const std::shared_ptr<TImage>& knot = nullptr);

}  // namespace velmora
