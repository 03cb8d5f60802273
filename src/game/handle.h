// THandle: the crane the player steers. A handle body with two claws hangs
// from a slack cable that runs along the top of the stage; the carried
// creature is pinned between the claws.
#pragma once

#include <memory>
#include <string>

#include "platform/color.h"

namespace velmora {

class TPhysEngine;
class TPhysEngine_Group;
class TPhysEngine_Particle;
class TImage;
class TElectro;
class TBlock;
class TRay;
class TEmitter;

class THandle {
 public:
  std::shared_ptr<TPhysEngine_Group> Group;  // the handle body
  std::shared_ptr<TPhysEngine_Particle> Connector, LeftClaw, RightClaw;
  int RenderX = 0, RenderY = 0;
  std::shared_ptr<TPhysEngine_Group> Cable;
  std::shared_ptr<TPhysEngine_Particle> LeftCablePart, RightCablePart;  // both static
  std::shared_ptr<TImage> CableTex;  // "IMAGE_CABLE_TEX"
  std::shared_ptr<TElectro> LeftElectro, RightElectro;
  std::shared_ptr<TBlock> ElectroBlock;  // the creature in the claws
  TColor Color;                          // the preview light
  std::shared_ptr<TRay> Ray;

  THandle() = default;
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;

  // Loads the crane, places the handle at (x, y), white light. None when the
  // stage has no physics world or the group files are missing.
  static std::shared_ptr<THandle> Create(float x, float y);
  // Takes cable, handle and arcs out of the world.
  void Remove();
  // Reads "data/world/cable.xml" and "data/world/handle.xml"; false when
  // either is missing or lacks its named particles.
  bool Load();
  // Places / shifts the handle body and the cable's right end together.
  void Position(float x, float y);
  void Translate(float dx, float dy);
  // Moves the connector (the claws follow through their constraints) and the
  // cable's right end; fast moves throw sparks between the claws.
  void Move(float dx, float dy);
  // The cable as a textured band through its particles.
  void DrawCable();
  // Claws, body, arcs and the preview light.
  void Draw();

  // The preview light shows the colour of class `cls`.
  void SetLightClass(int cls);
  // Speed of the last Move (for the sparks and the lean).
  float lastMove = 0;
  float lastDx = 0;
};

// --- what the crane, trolleys, floor and pusher need from the stage ---
// The running stage's physics world (none without a stage).
TPhysEngine* StagePhysics();
// Starts a particle effect among the stage's emitters (none when the
// effect is unknown or no resources are loaded).
std::shared_ptr<TEmitter> StageEmitter(float x, float y, const std::string& effectId);
// The paint colour of a block class (1..7, parasite 8) for the crane's
// preview light.
void BlockClassColour(int cls, int& r, int& g, int& b);
// Sounds and pictures by identifier (nothing / none without resources).
void GamePlaySound(const std::string& id);
void GameStopSound(const std::string& id);
std::shared_ptr<TImage> GameImage(const std::string& id);
// The game clock.
int GameNow();


}  // namespace velmora
