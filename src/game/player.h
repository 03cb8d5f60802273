// TPlayer: the player's control of the crane, and the level's scores and
// coins (one instance, G_Player).
#pragma once

#include <memory>
#include <string>

#include "game/wallet.h"

namespace velmora {

class TBlock;
class THandle;
class TProfile;
class TImage;
struct TGameData;

class TPlayer {
 public:
  // The signed-in profile (menus) and its saved progress. Data is never none
  // once the game has started (a fresh record without a player).
  std::shared_ptr<TProfile> Profile;
  std::shared_ptr<TGameData> Data;
  float x = 0, y = 0;
  float acceleration = 0;
  float speed = 0;
  float speed_y = 0;
  int FindVector = 0;
  int time = 0;
  int respawned = 0;
  std::shared_ptr<TBlock> box;
  int maxSpeed = 0;
  std::shared_ptr<THandle> Handle;
  int enabled = 1;
  int enable_hover = 0;
  int scores = 0;
  int old_scores = 0;
  // The coins: one number for the level, the village and the save.
  TWallet wallet;
  int Controlls = 1;  // 1 accelerating, 0 direct
  int AltMouseControl = 0;
  std::shared_ptr<TImage> Aim;
  float dx = 0, dy = 0;
  int Rays = 0;
  int MaxX = 0, MinX = 0;
  float ReleasedCreatures = 0;
  int LastClickClass = 0, LastClass = 0, ClickFlag = 0;
  int NextBlockClass = 0;
  int CurrentBlockClass = 0;
  int Generate = 0;
  int GenerateTime = 0, LastGenTime = 0;
  int WaveCount = 0, MaxWaveCount = 8, Wave = 0;
  int MousePressed = 0, Drop = 0;
  float BlockSpeed = 0;
  int BlockSpeedTime = 0;

  // Gives the claws their first creature.
  void Init();
  // Per stage: position, limits, a new handle.
  void Load();
  void Update(float dt);
  void ReleaseBox(float dt);
  // Draws the handle, cable and carried creature.
  void Draw();
};

}  // namespace velmora
