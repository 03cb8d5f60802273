/*
 * Drives the crane from the mouse each frame and refills its claws. Update turns mouse motion into
 * a clamped horizontal speed, moves the handle, and keeps the carried creature pinned between the
 * claws. A left click either starts the ray or hands the creature to physics through ReleaseBox,
 * and Init then gives the claws a new creature once 500 ms have passed. CurrentBlockClass and
 * NextBlockClass work as two colour slots, and the handle's lights preview the second. In wave
 * game types, Update also drops random blocks at the chute and readies the pushers. Load must run
 * first for each stage, because every other method returns early without a handle.
 */
#include "game/player.h"

#include <cmath>

#include "effects/chain_lights.h"
#include "effects/emitter.h"
#include "game/block.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/handle.h"
#include "game/pusher.h"
#include "game/ray.h"
#include "game/trolley.h"
#include "game/world.h"
#include "physics/phys_engine.h"
#include "platform/graphics_state.h"
#include "platform/image.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "shell/mouse.h"

namespace velmora {

namespace {

// Game types whose creatures must all be released (a new creature in the
// claws adds one while released blocks lie on the stage).
bool CountsCreatures(int type) { return type == 1 || type == 10 || type == 100 || type == 4 || type == 6; }
// Game types with waves of blocks at the chute.
bool HasWaves(int type) { return type == 2 || type == 4 || type == 20 || type == 200; }

// Without a game the type defaults to 1, so CountsCreatures holds and HasWaves does not.
int GameType() { return G_Game ? G_Game->GameType : 1; }
bool Paused() { return G_Game && G_Game->Paused; }

// Pins a particle in place without speed.
void Pin(const std::shared_ptr<TPhysEngine_Particle>& p, float x, float y) {
  if (!p) return;
  p->static_ = 1;
  p->Position(x, y);
}

// Gives the block a velocity by moving each particle's old position back by (vx, vy). Particles
// with mass zero or less are skipped.
void Throw(const std::shared_ptr<TBlock>& b, float vx, float vy) {
  if (!b || !b->Group) return;
  for (auto p = b->Group->frstp.get(); p; p = p->nxt.get()) {
    if (p->mass <= 0) continue;
    p->ox = p->x - vx;
    p->oy = p->y - vy;
  }
}

}  // namespace

void TPlayer::Load() {
  x = 270;
  y = 32;
  acceleration = 1;
  maxSpeed = 14;
  MaxX = 540;
  MinX = 238;
  speed = 0;
  time = GameNow();
  respawned = 0;
  box.reset();
  // The old handle is removed before a new one is made, so reloading a stage never leaves two
  // handles.
  if (Handle) Handle->Remove();
  Handle = THandle::Create(x, y);
  if (Handle) Handle->Translate(120, 0);
  Aim = GameImage("IMAGE_AIM");
}

void TPlayer::Init() {
  if (!Handle || !Handle->Connector || Handle->ElectroBlock || Handle->Ray) return;
  // The preview colour is used first, then the current one, then a random one. For example, after
  // ReleaseBox clears CurrentBlockClass with NextBlockClass 3, the new creature is 3 and a fresh
  // preview is generated.
  int cls = NextBlockClass ? NextBlockClass : (CurrentBlockClass ? CurrentBlockClass : TBlock::GenerateClass());
  CurrentBlockClass = cls;
  NextBlockClass = TBlock::GenerateClass();
  Handle->SetLightClass(NextBlockClass);
  // In creature-counting game types, each refill made while released blocks lie on the stage
  // raises the number of creatures to release.
  if (CountsCreatures(GameType()) && G_ReleasedBlockCount > 0 && G_World) G_World->CreaturesToRelease += 1;

  auto conn = Handle->Connector;
  auto b = TBlock::Create(conn->x, conn->y + 80, 0, 0);
  if (!b) return;
  b->class_ = cls;
  b->SetClass();
  b->Released = 0;
  if (b->Group) {
    b->Group->class_ = b->class_;
    b->Group->Released = 0;
    const float ang = ATan2(Handle->RightClaw->y - Handle->LeftClaw->y, Handle->RightClaw->x - Handle->LeftClaw->x);
    // Rescales relative to the present scale: a scale of 1 gives a factor of 0.55, and a scale of
    // zero or less is treated as 1 so there is no division by zero.
    if (b->scale != 0.55f) {
      b->Group->Scale(0.55f / (b->scale > 0 ? b->scale : 1.0f));
      b->scale = 0.55f;
    }
    b->Group->Rotate(ang);
    b->Group->Position(conn->x, conn->y + 80, 1);
  }
  if (b->Center) Pin(b->Center, b->Center->x, b->Center->y);
  // The corners are pinned 12 px inside each claw and 60 px below it, matching the pins in Update.
  if (b->UpLeft) Pin(b->UpLeft, Handle->LeftClaw->x + 12, Handle->LeftClaw->y + 60);
  if (b->UpRight) Pin(b->UpRight, Handle->RightClaw->x - 12, Handle->RightClaw->y + 60);
  Handle->ElectroBlock = b;
  box = b;
  respawned = 1;
}

void TPlayer::ReleaseBox(float dt) {
  if (!Handle || !Handle->ElectroBlock) return;
  auto b = Handle->ElectroBlock;
  GamePlaySound("SOUND_BLOCK_RELEASE");
  // Empties the slot of the colour released, which steers Init's next pick. If the creature was
  // swapped to the preview colour, the current colour stays and a new preview is generated.
  if (b->class_ == CurrentBlockClass) CurrentBlockClass = 0;
  else NextBlockClass = 0;
  const int now = GameNow();
  time = now;
  respawned = 0;
  for (auto* p : {b->Center.get(), b->Align.get(), b->UpLeft.get(), b->UpRight.get()})
    if (p) p->static_ = 0;
  if (b->UpLeft) b->UpLeft->mass = 1;
  if (b->UpRight) b->UpRight->mass = 1;
  if (b->Center) b->Center->mass = 0.8f;
  // The throw carries a quarter of the crane's speed, scaled by dt, sideways and a fixed 5 along
  // y.
  Throw(b, speed / 4 * dt, 5);
  b->Released = 1;
  b->Active = 1;
  b->ReleaseTime = now;
  b->Blur = 1;
  b->BlurAlpha = 0.7f;
  if (b->Group) {
    b->Group->Active = 1;
    b->Group->Released = 1;
  }
  TTrolley::TakeReleased(b);
  // With the claws empty, Update calls Init once 500 ms have passed since the time set above.
  Handle->ElectroBlock.reset();
  box.reset();
}

void TPlayer::Update(float dt) {
  if (!Handle || !Handle->Connector || !Handle->LeftClaw || !Handle->RightClaw) return;
  const int now = GameNow();
  auto conn = Handle->Connector;
  // A carried creature taken by the rules (a blast, the end of the level)
  // leaves the claws empty.
  if (Handle->ElectroBlock && !G_Blocks.Contains(Handle->ElectroBlock)) {
    Handle->ElectroBlock.reset();
    box.reset();
    respawned = 0;
    time = now;
  }

  // 1. Speed.
  if (Controlls == 1) {
    if (enabled || enable_hover) {
      // In accelerating mode, mouse motion adds to the speed. When the mouse is still, the speed
      // decays instead, for example 14 to 8.75 to 5.47.
      const float target = speed + acceleration * G_Mouse.dx / 5;
      if (std::fabs(target - speed) < 0.01f) speed /= 1.6f;
      else speed = target;
    } else {
      // When control is off, the crane drifts toward x 390 at up to 3 per frame, and the last step
      // is exact (a gap of 2 gives a speed of 2).
      const float d = 390 - conn->x;
      speed = std::fabs(d) <= 3 ? d : (d > 0 ? 3.0f : -3.0f);
    }
    if (speed > maxSpeed) speed = float(maxSpeed);
    if (speed < -maxSpeed) speed = -float(maxSpeed);
  } else {
    if (enabled) {
      // In direct mode the crane follows the mouse, limited to 1.5 × maxSpeed (21 with Load's 14).
      speed = G_Mouse.dx;
      const float lim = 1.5f * maxSpeed;
      if (speed > lim) speed = lim;
      if (speed < -lim) speed = -lim;
    } else {
      speed = 0;
    }
    // BlockSpeed samples the speed at most once every 100 ms.
    if (now - BlockSpeedTime >= 100) {
      BlockSpeedTime = now;
      BlockSpeed = speed;
    }
  }
  // 2. Travel limits, then the move.
  if (conn->x + speed > MaxX || conn->x + speed < MinX) speed = 0;
  Handle->Move(speed, 0);
  if (auto ray = Handle->Ray) ray->Update(dt);

  // 3. Right click: carried and preview colours change places.
  if (G_Mouse.Bt2Hit && enabled && !Paused() && Handle->ElectroBlock) {
    auto b = Handle->ElectroBlock;
    b->class_ = b->class_ == CurrentBlockClass ? NextBlockClass : CurrentBlockClass;
    if (b->Group) b->Group->class_ = b->class_;
    Handle->SetLightClass(b->class_ == CurrentBlockClass ? NextBlockClass : CurrentBlockClass);
  }

  // 4. The carried creature stays pinned between the claws.
  if (auto b = Handle->ElectroBlock) {
    // The claw midpoint is truncated to whole pixels, and the creature hangs 80 px below it.
    const float mx = float(int((Handle->LeftClaw->x + Handle->RightClaw->x) * 0.5f));
    const float my = float(int((Handle->LeftClaw->y + Handle->RightClaw->y) * 0.5f));
    Pin(b->Center, mx, my + 80);
    Pin(b->UpLeft, Handle->LeftClaw->x + 12, Handle->LeftClaw->y + 60);
    Pin(b->UpRight, Handle->RightClaw->x - 12, Handle->RightClaw->y + 60);
    b->RenderX = mx;
    b->RenderY = my + 80;
  }

  // 5. Left click: fire the ray or release.
  if (G_Mouse.Bt1Hit && enabled && !Paused() && now - time > 600) {
    if (auto ray = Handle->Ray) {
      // A click only starts charging from idle and does nothing while charging or firing.
      if (ray->state == 0) ray->state = 1;
    } else {
      ReleaseBox(dt);
    }
  }
  // 6. The ray stops when the button comes up.
  if (auto ray = Handle->Ray)
    if (ray->state != 0 && !G_Mouse.ButtonHeld(1)) {
      ray->state = 0;
      GamePlaySound("SOUND_RAY_END");
    }

  // 7. Respawn.
  if (!Handle->ElectroBlock && !Handle->Ray && now - time > 500) Init();

  // 8. Waves at the chute.
  if (HasWaves(GameType())) {
    const int gen = G_Game ? G_Game->GenTime : 0;
    // Once GenTime has passed since the last wave, a wave starts with a chance of 1 in 90 per
    // frame. The chain lights run while the block waits another GenTime.
    if (!Generate && !Paused() && now - LastGenTime > gen && Rand(1, 90) == 1) {
      Generate = 1;
      GenerateTime = now;
      TChainLights::Go();
    }
    if (Generate && now - GenerateTime >= gen) {
      Generate = 0;
      LastGenTime = now;
      const int type = GameType();
      // Colours range from 1 to 5, up to 6 in type 20 and up to 7 in type 200.
      int cls = Rand(1, type == 200 ? 7 : (type == 20 ? 6 : 5));
      int bonus = 0;
      if (G_Game && G_Game->parazite && Rand(0, 1) == 1) cls = TBlock::PARAZITE;
      const int stage = G_Game ? G_Game->Stage : 0;
      const int level = G_Game ? G_Game->Level : 0;
      // An explosion bonus (1 in 7 on stages 34 and 35, 1 in 6 on level 67) overrides both the
      // colour and the parasite.
      if ((stage == 34 || stage == 35) && Rand(1, 7) == 1) bonus = TBlock::EXPLOSION;
      if (level == 67 && Rand(1, 6) == 1) bonus = TBlock::EXPLOSION;
      if (auto b = TBlock::Create(650, 20, 0, RndF(1, 2))) {
        if (bonus) {
          b->class_ = TBlock::BONUS;
          b->bonus_class = bonus;
        } else {
          b->class_ = cls;
          b->SetClass();
        }
        if (b->Group) {
          if (b->scale != 0.55f) {
            b->Group->Scale(0.55f / (b->scale > 0 ? b->scale : 1.0f));
            b->scale = 0.55f;
          }
          b->Group->class_ = b->class_;
          b->Group->Released = 1;
          b->Group->Active = 1;
        }
        b->Released = 1;
        b->Active = 1;
        b->ReleaseTime = now;
      }
      // The pushers are readied even when the block could not be created.
      TPusher::MakeReady();
    }
  }

  // 9. Relative mouse control: the pointer goes back to the centre.
  if (enabled) G_Mouse.Center();
}

// The ray's beam is drawn under the handle and its flare over it.
void TPlayer::Draw() {
  if (!Handle) return;
  Handle->DrawCable();
  auto ray = Handle->Ray;
  if (ray) ray->Draw();
  Handle->Draw();
  if (ray) ray->DrawOver();
}

}  // namespace velmora
