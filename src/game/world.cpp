/*
 * Implements the stage container. Constructing a TWorld gives the physics engine a clock that
 * skips game pauses and a throttled dust callback. Load and LoadOld read the physics world, then
 * AfterLoad finds the rope, creates the pusher, loads the player and adds the chain lights. Update
 * advances the moving parts in a fixed order, steps the physics, then ages the shared stage
 * emitters. Draw and DrawOver draw what lies under and over the blocks, interleaving world-image
 * layers 0 to 4 with interface layers -2 to 3. Clear undoes what loading and the stage set up.
 */
#include "game/world.h"

#include <cmath>
#include <unordered_map>

#include "content/log.h"
#include "content/poly_anim.h"
#include "content/res_manager.h"
#include "effects/chain_lights.h"
#include "effects/effects_env.h"
#include "effects/emitter.h"
#include "game/brick.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/player.h"
#include "game/stage_links.h"
#include "game/thermometer.h"
#include "game/world_image.h"
#include "physics/obstacle.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"

#include "game/trolley.h"
#include "game/moving_floor.h"
#include "game/pusher.h"
#include "game/water.h"
#include "game/ingame_interface.h"
#include "game/handle.h"

namespace velmora {

// Created at static start-up; its Physics pointer is only filled in by AfterLoad.
TStaticPathRef G_StaticPath = TStaticPath::Create();
TList<TEmitter> G_StageEmitters;

// When TEmitter::Create gives none, nothing is added and the null result is returned.
std::shared_ptr<TEmitter> AddStageEmitter(const std::string& effect, float x, float y) {
  auto e = TEmitter::Create(x, y, effect);
  if (e) G_StageEmitters.AddLast(e);
  return e;
}

namespace {

void InterfaceLayer(int layer) {
  if (G_InGameInterface) G_InGameInterface->Draw(layer);
}

// Keyed by identifier; null entries are kept on purpose, so a missing picture is not asked for
// again.
std::unordered_map<std::string, TImageRef> g_stageImages;

TImageRef Img(const char* id) { return StageImage(id); }

constexpr float kPi = 3.14159265358979f;

}  // namespace

// The first lookup of an id stores the result even when it is null. For example, asking for
// "IMAGE_RELS" before the resource manager exists caches null, and the picture stays undrawn until
// ResetStageImages.
TImageRef StageImage(const std::string& id) {
  auto it = g_stageImages.find(id);
  if (it != g_stageImages.end()) return it->second;
  TImageRef img = G_ResManager ? G_ResManager->GetImage(id) : nullptr;
  g_stageImages[id] = img;
  return img;
}

void ResetStageImages() { g_stageImages.clear(); }

TWorld::TWorld() : Physics(std::make_shared<TPhysEngine>()) {
  // Contacts are timed on the game's clock without its pauses: a menu left
  // open never counts toward a parasite's capture or the yeti's frost.
  Physics->Clock = [] { return G_Game ? G_Game->UnpausedNow() : GameNow(); };
  // Dust where a block corner lands hard (at most one puff every 40 ms).
  Physics->OnDust = [](int x, int y) {
    // Starts far in the past, so the first puff always passes the throttle.
    static int last = -1000000;
    const int now = EffectsNow();
    // With last = 1000, now = 1030 is skipped. A clock that jumped backwards (now < last) emits
    // again instead of staying muted.
    if (now - last < 40 && now >= last) return;
    last = now;
    AddStageEmitter("EFFECT_DUST", float(x), float(y));
  };
}

TWorld::~TWorld() = default;

int TWorld::Load(const TStreamRef& s) {
  // On failure AfterLoad is not run, so the rope, pusher and lights are left as they were.
  if (!Physics->LoadWorld(s)) return 0;
  return AfterLoad();
}

int TWorld::LoadOld(const TStreamRef& s) {
  if (!Physics->LoadWorldOld(s)) return 0;
  return AfterLoad();
}

int TWorld::AfterLoad() {
  CriticalLine = 200;
  // Only the first group named "rope"; it may be null, and DrawOver checks for that.
  Rope = TPhysEngine_Group::Find("rope", Physics.get());
  G_StaticPath->Physics = Physics.get();
  TPusher::Create();
  if (G_Player) G_Player->Load();
  // The chain light positions are fixed coordinates, the same for every level.
  TChainLights::CreateChain(715, 17, 715, 200, 10, 5);
  TChainLights::CreateChain(691, 218, 602, 235, 5, 10);
  return 1;
}

// The water, floor, pusher and paths are all advanced before Physics->Update. The water's splash
// and buoyancy therefore shift block particles before this frame's physics step.
void TWorld::Update(float dt) {
  if (G_StaticPath) G_StaticPath->Update(dt);
  if (!G_Trolleys.Empty()) TTrolley::UpdateTrolley(dt);
  if (Water) Water->Update(dt);
  if (WaterEmitter) WaterEmitter->Update(dt);
  if (MovingFloor) MovingFloor->Update(dt);
  TPusher::UpdatePusher(dt);
  Physics->Update(dt);
  const int now = EffectsNow();
  G_StageEmitters.ForEach([dt, now](const std::shared_ptr<TEmitter>& e) {
    // A burst never runs for more than a few seconds, whatever its effect says.
    if (now - e->TimeStart > 4000) e->Stop();
    e->Update(dt);
    if (e->Death) G_StageEmitters.Remove(e);
  });
  if (G_Thermometer) G_Thermometer->Update(dt);
}

void TWorld::Draw() {
  PushGraphicsState();
  SetBlend(ALPHA);
  SetColor(255, 255, 255);
  SetAlpha(1);
  InterfaceLayer(-2);
  TWorldImage::Draw(0);
  TPolyAnim::DrawAnim(0);
  InterfaceLayer(-1);
  TPusher::DrawPusher();
  TBrick::DrawBricks();
  TImageRef ropeTex = Img("IMAGE_ROPE_TEX");
  // Every group named "rope" is drawn here. Without the texture, DrawRope returns without drawing.
  for (auto& g : Refs(Physics->Groups))
    if (g && g->name == "rope") DrawRope(g, ropeTex);
  if (TImageRef rels = Img("IMAGE_RELS")) {
    SetScale(1, 1);
    SetRotation(0);
    // The shadow copy is drawn 2 px right and 2 px up at half alpha. Without G_ColorShadow it uses
    // (10, 10, 30).
    SetColor(G_ColorShadow ? G_ColorShadow->r : 10, G_ColorShadow ? G_ColorShadow->g : 10,
             G_ColorShadow ? G_ColorShadow->b : 30);
    SetAlpha(0.5f);
    DrawImage(rels, 122, 10);
    SetColor(255, 255, 255);
    SetAlpha(1);
    DrawImage(rels, 120, 12);
  }
  if (!G_Trolleys.Empty()) TTrolley::DrawTrolleyBack();
  PopGraphicsState();
}

void TWorld::DrawOver() {
  PushGraphicsState();
  SetBlend(ALPHA);
  SetColor(255, 255, 255);
  SetAlpha(1);
  if (!G_Trolleys.Empty()) TTrolley::DrawTrolleyFront();
  if (WaterEmitter) WaterEmitter->Draw();
  if (Water) Water->Draw();
  if (MovingFloor) MovingFloor->Draw();
  for (auto& e : Refs(G_StageEmitters)) e->Draw();
  InterfaceLayer(0);
  if (Rope) DrawRope(Rope, Img("IMAGE_ROPE_TEX"));
  for (int layer = 1; layer <= 3; ++layer) {
    TWorldImage::Draw(layer);
    // The thermometer sits above the world images of layer 3 and below interface layer 3.
    if (layer == 3 && G_Thermometer) G_Thermometer->Draw();
    InterfaceLayer(layer);
  }
  // Layer 4 has no interface layer after it, so it covers everything else.
  TWorldImage::Draw(4);
  if (G_Player && G_Player->Handle) {
    if (TImageRef hover = Img("IMAGE_HOVERUP")) {
      auto& hook = G_Player->Handle->Connector;
      if (hook) DrawImage(hover, hook->x, hook->y);
    }
  }
  PopGraphicsState();
}

void TWorld::Clear() {
  Physics->ClearWorld();
  TPusher::DeletePusher();
  Rope.reset();
  Mill.reset();
  Center.reset();
  UpLeft.reset();
  // Remove stops the water's effect and empties the splash list before the pointer is dropped.
  if (Water) Water->Remove();
  Water.reset();
  WaterEmitter.reset();
  if (MovingFloor) MovingFloor->Remove();
  MovingFloor.reset();
  TTrolley::Clear();
  G_Trolleys.Clear();
  G_StageEmitters.Clear();
  if (G_StaticPath) G_StaticPath->Clear();
  TChainLights::Clear();
}

// Angles in degrees; the mean of two angles is taken on the circle so that a
// band never flips where neighbouring angles straddle +-180.
static float CircularMean(float a, float b) {
  // std::remainder gives the signed difference in [-180, 180]. With a = 170 and b = -170, d = 20
  // and the mean is 180, not 0.
  float d = std::remainder(b - a, 360.0f);
  return a + d * 0.5f;
}

// Only constraints with both particles count. Each quad's start edge reuses the previous quad's
// end angle, so neighbouring quads share an edge and the band bends without gaps.
void DrawRope(const std::shared_ptr<TPhysEngine_Group>& group, const std::shared_ptr<TImage>& texture,
              const std::shared_ptr<TImage>& knot) {
  if (!group || !texture) return;
  std::vector<TPhysEngine_Constraint*> chain;
  for (TPhysEngine_Constraint* c = group->frstc.get(); c; c = c->nxt.get())
    if (c->p1 && c->p2) chain.push_back(c);
  // Returns before touching the graphics state, so nothing is pushed for an empty group.
  if (chain.empty()) return;
  std::vector<float> ang(chain.size());
  for (size_t i = 0; i < chain.size(); ++i)
    ang[i] = std::atan2(chain[i]->p2->y - chain[i]->p1->y, chain[i]->p2->x - chain[i]->p1->x) * 180.0f / kPi;
  PushGraphicsState();
  SetBlend(ALPHA);
  SetScale(1, 1);
  SetRotation(0);
  SetAlpha(1);
  SetColor(255, 255, 255);
  SetHandle(0, 0);
  float first = ang[0];
  float lastAngle = first;
  float knotX = 0, knotY = 0;
  std::vector<float> quad(16);
  for (size_t i = 0; i < chain.size(); ++i) {
    // The last segment's end edge uses its own angle, since there is no next segment to average
    // with.
    float second = (i + 1 < chain.size()) ? CircularMean(ang[i], ang[i + 1]) : ang[i];
    const float r1 = first * kPi / 180.0f, r2 = second * kPi / 180.0f;
    const float s1 = std::sin(r1), c1 = std::cos(r1), s2 = std::sin(r2), c2 = std::cos(r2);
    const float ax = chain[i]->p1->x, ay = chain[i]->p1->y;
    const float bx = chain[i]->p2->x, by = chain[i]->p2->y;
    // (x, y, u, v): u 0 at the first particle, 1 at the second; v across.
    float q[16] = {ax - 4 * s1, ay + 4 * c1, 0, 0, bx - 4 * s2, by + 4 * c2, 1, 0,
                   bx + 4 * s2, by - 4 * c2, 1, 1, ax + 4 * s1, ay - 4 * c1, 0, 1};
    quad.assign(q, q + 16);
    DrawTexturedPoly(texture, quad);
    // Overwritten on every pass, so the knot ends at the corner offset from the last constraint's
    // first particle, rotated to the last angle.
    knotX = ax - 4 * s1;
    knotY = ay + 4 * c1;
    lastAngle = second;
    first = second;
  }
  if (knot) {
    SetRotation(lastAngle);
    DrawImage(knot, knotX, knotY);
  }
  PopGraphicsState();
}

}  // namespace velmora
