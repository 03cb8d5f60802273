// TBlock: one creature of the puzzle, a soft five-particle body.
//
// The class functions work on the stage's blocks (G_Blocks). Removal is
// "collect, then remove": the rules never delete a block while another
// removal is half done; Remove() is safe to call from inside a walk over
// G_Blocks and from inside another Remove() (bonus chains, the brownie).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/stream.h"
#include "effects/visual_target.h"
#include "platform/color.h"

namespace velmora {

class TPhysEngine_Group;
class TPhysEngine_Particle;
class TLight;
class TVisuals;
class TEmitter;
class TImage;

class TBlock : public std::enable_shared_from_this<TBlock>, public TVisualTarget {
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
  // The normal body scale and the cluster size that is removed.
  static constexpr float NORMAL_SCALE = 0.55f;
  static constexpr int MIN_CLUSTER = 3;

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
  // Number of the block on its stage (1, 2, ... in creation order), for
  // probes and logs.
  int ID = 0;
  // Set once the block is deleted (its body gone); a deleted block is never
  // removed twice.
  int Deleted = 0;
  // Velocity of the centre particle over the last step (motion blur).
  float vx = 0, vy = 0;
  // When the block's frost contact started and its pulse began (ms).
  int FrostPulse = 0;
  // G_Game's paused time when the block went above the critical line.
  int CriticalPaused = 0;
  // The removal wave the ticket belongs to: the cluster that earned it.
  // Once one block of a wave is removed, the rest of the wave keeps its
  // tickets although the cluster is now smaller.
  int TicketWave = 0;
  std::vector<std::shared_ptr<TVisuals>> Electros;  // electric links shown

  // --- class-wide (the stage's blocks) ---
  // A new block at (x, y) with velocity (vx, vy), appended to G_Blocks.
  static std::shared_ptr<TBlock> Create(float x, float y, float vx, float vy);
  // The five-particle box body in the physics world of G_World (none when
  // there is no world).
  static std::shared_ptr<TPhysEngine_Group> CreateBlockGroup();
  // The colour class the crane offers next (block rules).
  static int GenerateClass();
  // Reads the stage's blocks file (line form / tree form); false on a bad file.
  static bool LoadBlocks(TStream& s);
  static bool LoadBlocks(const TStreamRef& s);
  static bool LoadBlocksNew(TStream& s);
  // Deletes every block and empties G_Blocks.
  static void ClearBlocks();
  // Removes one block with its effects and rewards (block rules; re-entrant).
  static void Remove(const std::shared_ptr<TBlock>& block);
  // Deletes a block and takes it out of G_Blocks (and of its trolley) with
  // no reward (off screen, rolled away).
  static void Discard(const std::shared_ptr<TBlock>& block);
  // The per-frame pass of the block rules over every block.
  static void UpdateBlocks(float dt);
  static void MoveBlocks(float dx, float dy);
  static void DrawBlocks();
  static void DrawBlockLights();
  // Class-wide reset at game start-up: loads the pictures.
  static void Init();
  // Resets the class-wide rule state (combo, census, enemy flags, brownie);
  // done when a stage loads.
  static void ResetRules();
  // Recomputes G_ColoursOnStage and G_ReleasedBlockCount (ignoring hidden
  // blocks, bonuses and bosses for colours).
  static void Census();

  // The stage's brownie boss (none when there is none).
  static std::shared_ptr<TBlock> Brownie;
  // Combo tracker: removals in the running combo, time and place of its
  // last ticket.
  static int ComboCount;
  static int ComboTime;
  static float ComboX, ComboY;
  // Per-frame flags: a parasite-like enemy / any boss is present.
  static int EnemyPresent, BossPresent;
  // Blocks ever created (the next ID is this + 1).
  static int CreatedCount;
  // Until when the coin burst of an opened chest runs (ms).
  static int CoinBurstUntil;
  // The number of the level whose blocks file is being read (the level
  // replacements depend on it).
  static int LoadingLevel;
  // 1 while some block stands above the critical line (the red line shows
  // its warning).
  static int CriticalWarning;

  // --- per block ---
  void Load(float scale);
  void SetClass();
  void GiveTicket(int bonus);
  void GiveTicketElectro();
  void TakeTicket();
  void CheckTicket();
  // Deletes the block (no reward) when it left the stage; true when it did.
  bool CheckOffScreen();
  void Explode(int m);
  void BonusApply();
  void UpdateParaziteEffects(float dt);
  void UpdateCollisions(float dt);
  void Update(float dt);
  void StateUpdate();
  void BlinkUpdate();
  void UpdateBoxBlink();
  void Draw();
  void DrawOver();
  void DrawLight();
  // A copy with a new body of the same geometry, appended to G_Blocks.
  std::shared_ptr<TBlock> Copy() const;
  void Position(float x, float y, int i);
  void Translate(float dx, float dy);
  void Move(float vx, float vy);
  void Del();
  // Sets class and boss kind on the block and its group (and Released).
  void SyncGroup();
  // Applies `f` to the body (constraint lengths, radii) and the scale.
  void Rescale(float f);
  // The picture the block shows now and its frame.
  std::shared_ptr<TImage> Picture(int& frame) const;
  // The light colour of the block's class.
  TColor LightColour() const;
  // True for parasites and the capturing boss kinds.
  bool IsEnemy() const;

  // TVisualTarget
  float TargetX() const override { return RenderX; }
  float TargetY() const override { return RenderY; }
  float TargetScale() const override { return drawScale_; }
  // The resizer and the pulser scale the body itself.
  void SetTargetScale(float s) override;

 private:
  float drawScale_ = 1.0f;
  int lightClass_ = -1;
};

}  // namespace velmora
