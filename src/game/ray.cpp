/*
 * Runs the ray bonus as three states. While idle the charge drains. Charging, started by the
 * player's left click, fills the charge and then fires. Firing finds each frame what lies under
 * the connector and burns it. Create replaces the crane's carried creature with the ray and stores
 * the ray in the handle. Remove undoes this and restarts the player's respawn clock, either after
 * RayLifeTime of firing or when called directly. Draw and DrawOver use the hitX and hitY that
 * Update computes.
 */
#include "game/ray.h"

#include <cmath>

#include "content/anim_image.h"
#include "effects/effects.h"
#include "game/block.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/handle.h"
#include "game/player.h"
#include "game/trolley.h"
#include "physics/obstacle.h"
#include "physics/phys_engine.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/image.h"
#include "platform/random.h"

namespace velmora {

namespace {

constexpr float kBeamBottom = 650;
constexpr int kBurnTime = 500;

bool Paused() { return G_Game && G_Game->Paused; }

}  // namespace

std::shared_ptr<TRay> TRay::Create() {
  if (!G_Player || !G_Player->Handle || !G_Player->Handle->Connector) return nullptr;
  auto h = G_Player->Handle;
  // A handle holds at most one ray, and a second Create returns the existing one.
  if (h->Ray) return h->Ray;
  auto r = std::make_shared<TRay>();
  r->Drawable = 0;  // drawn with the crane
  r->Image = TAnimImage::Load2("IMAGE_LAZER");
  const float cx = h->Connector->x, cy = h->Connector->y;
  // The beam runs from 40 px below the connector down to kBeamBottom and stays hidden until
  // firing.
  r->Electro = TElectro::Create(cx, cy + 40, cx, kBeamBottom, 3, 4);
  r->Electro->ray = 1;
  r->Electro->hided = 1;
  r->Light = TLight::Create();
  r->Light->Init2(cx, cy + 40, NewColor(255, 80, 60), 1.0f, 1);
  r->Light2 = TLight::Create();
  r->Light2->Init2(cx, cy + 40, NewColor(255, 230, 160), 0.5f, 1);
  r->UpdTime = r->RayUpdTime = GameNow();
  if (h->LeftElectro) h->LeftElectro->hided = 0;
  if (h->RightElectro) h->RightElectro->hided = 0;
  // The creature in the claws is lost to the ray.
  if (auto b = h->ElectroBlock) {
    // The creature is destroyed and counted in ReleasedCreatures.
    TTrolley::ForgetBlock(b);
    b->Del();
    G_Blocks.Remove(b);
    G_Player->ReleasedCreatures += 1;
  }
  h->ElectroBlock.reset();
  G_Player->box.reset();
  G_Player->respawned = 0;
  h->Ray = r;
  return r;
}

std::shared_ptr<TBlock> TRay::FindTarget(float x, float fromY) {
  std::shared_ptr<TBlock> best;
  float bestY = 1e9f;
  auto carried = G_Player && G_Player->Handle ? G_Player->Handle->ElectroBlock : nullptr;
  for (auto it = G_Blocks.begin(); it.Valid(); it.Next()) {
    auto b = it.Value();
    if (!b || b->hided || !b->Center || b == carried || b->ToRemove) continue;
    if (std::fabs(b->Center->x - x) > 10) continue;
    if (b->Center->y < fromY) continue;
    // The smallest y at or below fromY wins: with blocks at y 300 and 420 in the column, 300 is
    // chosen.
    if (b->Center->y < bestY) bestY = b->Center->y, best = b;
  }
  return best;
}

void TRay::Update(float dt) {
  if (!G_Player || !G_Player->Handle || !G_Player->Handle->Connector) return;
  auto h = G_Player->Handle;
  const int now = GameNow();
  const float cx = h->Connector->x, cy = h->Connector->y;
  if (Light) Light->x = cx, Light->y = cy + 40, Light->Update(dt);
  if (Light2) Light2->x = cx, Light2->y = cy + 40, Light2->Update(dt);
  // Elapsed time is measured on every update, so idle and charging time never counts toward
  // RayTime.
  const int elapsed = now - UpdTime;
  UpdTime = now;
  if (state == 0) {
    if (auto t = Target.lock()) t->RayApply = 0;
    Target.reset();
    GameStopSound("SOUND_RAY_START");
    GameStopSound("SOUND_RAY");
    startSound = 0;
    charge -= 0.05f * dt;
    if (charge < 0) charge = 0;
    if (Electro) Electro->hided = 1;
    return;
  }
  if (state == 1) {
    if (!startSound) GamePlaySound("SOUND_RAY_START"), startSound = 1;
    // Filling takes about 17 dt units from empty, and idle drains at 0.05 per dt.
    charge += 0.06f * dt;
    if (charge >= 1) {
      charge = 1;
      state = 2;
      RayUpdTime = now;
      TScreenShake::CreateScreenShake(4, 0.5f);
      StageEmitter(cx, cy + 40, "EFFECT_SPARKS");
      TFlash::CreateFlash((int)cx, (int)cy + 40, 1.2f, 0.9f, NewColor(255, 200, 160), 6, 0);
      SparkTime = ObstacleTime = now;
    }
    return;
  }
  // Firing.
  GamePlaySound("SOUND_RAY");
  // Only unpaused firing counts, and the ray ends after 30000 ms.
  if (!Paused()) RayTime += elapsed > 0 ? elapsed : 0;
  if (RayTime > RayLifeTime) {
    Remove();
    return;
  }
  // What the beam meets first: an obstacle line, else the topmost block.
  hitX = cx;
  hitY = kBeamBottom;
  auto wall = TObstacle::RayHit(kBeamBottom, cx);
  auto block = FindTarget(cx, cy + 40);
  // A wall's height is its line's midpoint, and the wall wins when it lies above the block's
  // centre.
  float wallY = wall ? (wall->y1 + wall->y2) * 0.5f : 1e9f;
  if (wall && (!block || wallY < block->Center->y)) {
    hitY = wallY;
    block.reset();
    if (now - ObstacleTime > kBurnTime) {
      ObstacleTime = now;
      if (auto o = TObstacle::Search(wall->obstacle)) {
        // The obstacle loses 2 hp every 500 ms, so an obstacle with 10 hp lasts about 2.5 s.
        o->hp -= 2;
        if (o->hp <= 0) o->Remove();
      }
    }
  } else if (block) {
    hitY = block->Center->y;
  }
  auto old = Target.lock();
  // Changing target restarts the burn clock. A target held for 500 ms is burnt.
  if (old != block) {
    if (old) old->RayApply = 0;
    Target = block;
    TargetSince = now;
    if (block) block->RayApply = 1, block->RayTime = now;
  } else if (block && now - TargetSince > kBurnTime) {
    // Burnt.
    TFlash::CreateFlash((int)block->Center->x, (int)block->Center->y, 1.0f, 1.0f, NewColor(255, 160, 80), 5, 0);
    StageEmitter(block->Center->x, block->Center->y, "EFFECT_PUFF");
    block->RayApply = 0;
    Target.reset();
    TBlock::Remove(block);
  }
  // Sparks appear at the hit point at most every 200 ms.
  if (now - SparkTime > 200) {
    SparkTime = now;
    StageEmitter(hitX, hitY, "EFFECT_SPARKS");
  }
  if (Electro) {
    Electro->hided = 0;
    Electro->SetPoints(cx, cy + 40, cx, hitY);
  }
}

void TRay::Draw() {
  if (!G_Player || !G_Player->Handle || !G_Player->Handle->Connector) return;
  const float cx = G_Player->Handle->Connector->x, cy = G_Player->Handle->Connector->y;
  TGraphicsStateGuard guard;
  if (state == 2) {
    SetBlend(LIGHT);
    SetAlpha(0.9f);
    SetColor(255, 255, 255);
    // The beam is a 32 px wide stretched image, or an 8 px rectangle when there is no image.
    float len = hitY - (cy + 40);
    if (len > 0 && Image && Image->Image) {
      DrawImageRect(Image->Image, cx - 16, cy + 40, 32, len, Image->Frame);
      Image->Update();
    } else if (len > 0) {
      SetColor(255, 120, 80);
      DrawRect(cx - 4, cy + 40, 8, len);
    }
    if (Electro) Electro->Draw();
  }
  // The lights are drawn scaled by charge, so they fade as it drains.
  if (charge > 0) {
    if (Light) Light->Draw(charge);
    if (Light2) Light2->Draw(charge);
  }
}

void TRay::DrawOver() {
  if (state != 2 || !G_Player || !G_Player->Handle || !G_Player->Handle->Connector) return;
  TGraphicsStateGuard guard;
  SetBlend(LIGHT);
  SetColor(255, 200, 150);
  // The flare's alpha flickers between 0.6 and 0.8.
  SetAlpha(0.6f + 0.2f * RndF(0, 1));
  DrawOval(hitX - 10, hitY - 10, 20, 20);
}

void TRay::Remove() {
  if (auto t = Target.lock()) t->RayApply = 0;
  Target.reset();
  if (Electro) Electro->Remove();
  Electro.reset();
  if (Light) Light->Remove();
  if (Light2) Light2->Remove();
  GameStopSound("SOUND_RAY_START");
  GameStopSound("SOUND_RAY");
  Death = 1;
  state = 0;
  // The handle is only detached when this ray is still its current one.
  if (G_Player && G_Player->Handle && G_Player->Handle->Ray.get() == this) {
    auto h = G_Player->Handle;
    if (h->LeftElectro) h->LeftElectro->hided = 1;
    if (h->RightElectro) h->RightElectro->hided = 1;
    // The respawn clock starts from the end of the ray.
    G_Player->time = GameNow();
    h->Ray.reset();
  }
}

}  // namespace velmora
