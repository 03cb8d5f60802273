// TBlock: one creature of the puzzle, a soft five-particle body.
#pragma once

#include <memory>
#include <string>

#include "core/stream.h"
#include "platform/color.h"

namespace velmora {

class TPhysEngine_Group;
class TPhysEngine_Particle;
class TLight;
class TVisuals;
class TEmitter;

class TBlock : public std::enable_shared_from_this<TBlock> {
 public:
  // Eye states.
  static constexpr int EYES_UP = 1, EYES_LEFT = 2, EYES_DOWN = 3, EYES_RIGHT = 4, OUCH = 5,
                       EYES_BLINK = 6;
  // Classes: 1..7 ordinary colours that match; 8 the parasite.
  static constexpr int RED = 1, GREEN = 2, BLUE = 3, ORANGE = 4, PURPLE = 5, BROWN = 6, SKY = 7,
                       PARAZITE = 8, GREY = 8, BONUS = 9, BOSS = 11;
  // Bonus kinds (bonus_class).
  static constexpr int EXPLOSION = 1, CHEST_01 = 2, CHEST_02 = 3, PARABOMB = 4, ICE = 5,
                       TIME_FREEZE = 6, RESIZE = 7, RAY = 8;
  // Boss kinds (boss_class).
  static constexpr int PARAZ = 1, YETI = 2, EVIL_YETI = 3, ELITE = 4, BROWNIE_FULL = 5,
                       BROWNIE = 6, SMALL_ELITE = 7;

  uint8_t RayApply = 0;
  int RayTime = 0;
  std::shared_ptr<TPhysEngine_Group> Group;
  std::shared_ptr<TPhysEngine_Particle> Center, Align, UpLeft, UpRight, DownLeft, DownRight;
  TColor Color;
  float RenderX = 0, RenderY = 0;
  float Angle = 0;
  int Active = 0;
  std::shared_ptr<TLight> Light;
  int Released = 0;
  int ReleaseTime = 0, RemoveTime = 0, ToRemove = 0;
  int Blur = 0;
  float BlurAlpha = 0;
  int Blurtime = 0;
  float scale = 0.55f;
  int hided = 0;
  std::shared_ptr<TVisuals> EvilSmoke, FreezeEffect;
  std::shared_ptr<TEmitter> FreezeEffect2;
  int Electro = 0;
  std::shared_ptr<TVisuals> Pulser;
  int BoxBlinkFrame = 0, BoxBlinkTime = 0, BoxBlinkSpeed = 5000;
  int BonusAnimFrame = 0, BonusAnimTime = 0;
  int bonus_apply = 0;
  int bonused = 0;
  uint8_t Freeze = 0;
  int State = 0;
  int Resized = 0;
  int Blink = 0, BlinkTime = 0;
  int StateTime = 0;
  int StateLifeTime = 0;
  int CriticalTime = 0;
  int Ticket = 0, TicketElectro = 0, TicketTime = 0;
  int TicketRemoveTime = 0;
  int Money = 0;
  int armor = 0, max_armor = 0;
  int class_ = 0;  // "class": colour class, BONUS or BOSS
  int bonus_class = 0, boss_class = 0;
  int BlockSpeedTime = 0;
  std::string name;

  // --- class-wide (the stage's blocks) ---
  // A new block at (x, y) with velocity (vx, vy), appended to G_Blocks.
  static std::shared_ptr<TBlock> Create(float x, float y, float vx, float vy);
  // The colour class the crane offers next (block rules).
  static int GenerateClass();
  // Reads the stage's blocks file (line form / tree form); false on a bad file.
  static bool LoadBlocks(TStream& s);
  static bool LoadBlocksNew(TStream& s);
  // Deletes every block and empties G_Blocks.
  static void ClearBlocks();
  // Removes one block with its effects and rewards (block rules; re-entrant).
  static void Remove(const std::shared_ptr<TBlock>& block);
  // The per-frame pass of the block rules over every block.
  static void UpdateBlocks(float dt);
  static void MoveBlocks(float dx, float dy);
  static void DrawBlocks();
  static void DrawBlockLights();
  // Class-wide reset at game start-up.
  static void Init();

  // --- per block ---
  void SetClass();
  void GiveTicket(int bonus);
  void TakeTicket();
  void Update(float dt);
  void Draw();
  void DrawOver();
  void Position(float x, float y, int i);
  void Translate(float dx, float dy);
  void Move(float vx, float vy);
  void Del();
};

}  // namespace velmora
