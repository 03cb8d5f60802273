/*
 * Builds and drives the player's crane from two physics groups read from data files: a cable with
 * both end particles flagged static, and a handle body whose connector is flagged static while its
 * two claws hang free. Create calls Load, which removes everything again if a group or a named
 * particle is missing, and then places the handle. Position and Translate move the whole body
 * group, while Move shifts only the connector and carries the claws by the same offset. All three
 * put the cable's right end back on the connector and refresh RenderX/RenderY.
 */
#include "game/handle.h"

#include <cmath>

#include "content/res_manager.h"
#include "effects/effects.h"
#include "game/block.h"
#include "game/game_state.h"
#include "game/ray.h"
#include "game/world.h"
#include "physics/phys_engine.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/image.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "shell/globals.h"
#include "shell/sound.h"

namespace velmora {

// Null both when no world exists and when the world has no physics engine, so Load needs only one
// check.
TPhysEngine* StagePhysics() { return G_World && G_World->Physics ? G_World->Physics.get() : nullptr; }

std::shared_ptr<TEmitter> StageEmitter(float x, float y, const std::string& effectId) {
  // Before any resource is loaded no emitter is started and null is returned; Move ignores the
  // result either way.
  if (!G_ResManager || G_ResManager->Resources.Empty()) return nullptr;
  return AddStageEmitter(effectId, x, y);
}

void BlockClassColour(int cls, int& r, int& g, int& b) {
  static const int kTint[9][3] = {{255, 255, 255}, {200, 0, 0},   {0, 200, 0},   {0, 0, 200},  {200, 200, 0},
                                  {200, 0, 200},   {150, 78, 0},  {0, 253, 252}, {90, 90, 60}};
  // Any class outside 0..8 falls back to row 0 of the table, so the lookup cannot read past its
  // nine rows.
  if (cls < 0 || cls > 8) cls = 0;
  r = kTint[cls][0], g = kTint[cls][1], b = kTint[cls][2];
}

void GamePlaySound(const std::string& id) { PlaySound(id, 0, 1); }
void GameStopSound(const std::string& id) { StopSound(id); }

std::shared_ptr<TImage> GameImage(const std::string& id) {
  if (!G_ResManager || G_ResManager->Resources.Empty()) return nullptr;
  return G_ResManager->GetImage(id);
}

int GameNow() { return G_Now; }

std::shared_ptr<THandle> THandle::Create(float x, float y) {
  auto h = std::make_shared<THandle>();
  // A failed Load has already called Remove, so the half-built handle is simply dropped and Create
  // returns null.
  if (!h->Load()) return nullptr;
  h->Position(x, y);
  h->Color.SetNewColor(255, 255, 255);
  return h;
}

bool THandle::Load() {
  TPhysEngine* e = StagePhysics();
  if (!e) return false;
  Cable = e->LoadGroup("data/world/cable.xml");
  Group = e->LoadGroup("data/world/handle.xml");
  if (Cable) {
    // Particles are found by their names in the group files; the same name "particle" picks the
    // cable's left end here and the right claw in the handle group.
    LeftCablePart = TPhysEngine_Particle::Find(Cable, "particle");
    RightCablePart = TPhysEngine_Particle::Find(Cable, "particle(11)");
  }
  if (Group) {
    LeftClaw = TPhysEngine_Particle::Find(Group, "particle(2)");
    RightClaw = TPhysEngine_Particle::Find(Group, "particle");
    Connector = TPhysEngine_Particle::Find(Group, "particle(3)");
  }
  if (!Cable || !Group || !LeftCablePart || !RightCablePart || !LeftClaw || !RightClaw || !Connector) {
    // A damaged crane file: nothing of it stays in the world.
    Remove();
    return false;
  }
  // The two cable ends and the connector are flagged static_; afterwards Move, Position and
  // Translate set the connector and the cable's right end directly.
  LeftCablePart->static_ = 1;
  RightCablePart->static_ = 1;
  Connector->static_ = 1;
  Connector->WaterDrop = 1;
  Cable->Position(350, 15, 1);
  LeftCablePart->Position(200, 0);
  // The cable's right end starts on the connector, and each later move puts it back there, so the
  // rope stays attached to the handle.
  RightCablePart->Position(Connector->x, Connector->y);
  CableTex = GameImage("IMAGE_CABLE_TEX");
  LeftElectro = TElectro::Create(LeftClaw->x, LeftClaw->y, LeftClaw->x, LeftClaw->y + 100);
  RightElectro = TElectro::Create(RightClaw->x, RightClaw->y, RightClaw->x, RightClaw->y + 100);
  // Both arcs start hidden; Draw shows them only once LeftElectro->hided is cleared.
  LeftElectro->hided = 1;
  RightElectro->hided = 1;
  return true;
}

void THandle::Remove() {
  // Each part is removed only when present, so Remove also works on a partly loaded handle, as
  // Load's failure path needs.
  if (Ray) Ray->Remove();
  Ray.reset();
  if (Group) Group->Remove();
  if (Cable) Cable->Remove();
  if (LeftElectro) LeftElectro->Remove();
  if (RightElectro) RightElectro->Remove();
  LeftElectro.reset();
  RightElectro.reset();
  ElectroBlock.reset();
}

void THandle::Position(float x, float y) {
  if (!Group) return;
  Group->Position(x, y, 1);
  if (RightCablePart && Connector) RightCablePart->Position(Connector->x, Connector->y);
  // RenderX/RenderY keep the connector's position cut to whole pixels, e.g. 120.7 becomes 120.
  if (Connector) RenderX = (int)Connector->x, RenderY = (int)Connector->y;
}

void THandle::Translate(float dx, float dy) {
  if (!Group) return;
  Group->Translate(dx, dy);
  if (RightCablePart && Connector) RightCablePart->Position(Connector->x, Connector->y);
  if (Connector) RenderX = (int)Connector->x, RenderY = (int)Connector->y;
}

void THandle::Move(float dx, float dy) {
  if (!Connector) return;
  Connector->Translate(dx, dy);
  // The claws travel with the connector (their own sway is kept): dragged
  // only through their links they would spin round the pinned connector at
  // full crane speed.
  for (auto* c : {LeftClaw.get(), RightClaw.get()})
    if (c) c->x += dx, c->ox += dx, c->y += dy, c->oy += dy;
  if (RightCablePart) RightCablePart->Position(Connector->x, Connector->y);
  RenderX = (int)Connector->x, RenderY = (int)Connector->y;
  // Only the horizontal speed counts: a purely vertical move leaves lastMove at 0 and throws no
  // sparks.
  lastMove = std::fabs(dx);
  lastDx = dx;
  // Sparks between the claws while the handle moves fast.
  int chance = lastMove > 11 ? 9 : (lastMove > 7 ? 20 : 0);
  if (chance && LeftClaw && RightClaw && Rand(1, chance) == 1) {
    // The sparks and the flash start at the midpoint between the claws, 10 below it.
    float mx = (LeftClaw->x + RightClaw->x) * 0.5f, my = (LeftClaw->y + RightClaw->y) * 0.5f;
    StageEmitter(mx, my + 10, "EFFECT_SPARKS");
    TFlash::CreateFlash((int)mx, (int)my + 10, 0.6f, 0.6f, nullptr, 8, 0);
  }
}

void THandle::SetLightClass(int cls) {
  int r, g, b;
  BlockClassColour(cls, r, g, b);
  Color.SetNewColor(r, g, b);
}

void THandle::DrawCable() {
  if (!Cable) return;
  DrawRope(Cable, CableTex);
}

void THandle::Draw() {
  if (!Group || !Connector || !LeftClaw || !RightClaw) return;
  TGraphicsStateGuard guard;
  SetBlend(ALPHA);
  SetAlpha(1);
  SetColor(255, 255, 255);
  // The body leans a little against the motion.
  const float ang = ATan2(RightClaw->y - LeftClaw->y, RightClaw->x - LeftClaw->x) - lastDx * 0.8f;
  // Arcs on the claws while they carry the ray.
  if (LeftElectro && !LeftElectro->hided) {
    // The arcs are rebuilt each frame from the claws' current positions, from 30 to 100 below each
    // claw.
    LeftElectro->SetPoints(LeftClaw->x, LeftClaw->y + 30, LeftClaw->x, LeftClaw->y + 100);
    RightElectro->SetPoints(RightClaw->x, RightClaw->y + 30, RightClaw->x, RightClaw->y + 100);
    LeftElectro->Draw();
    RightElectro->Draw();
  }
  static const char* kLeft = "IMAGE_CLAW_LEFT";
  static const char* kRight = "IMAGE_CLAW_RIGHT";
  auto left = GameImage(kLeft), right = GameImage(kRight), body = GameImage("IMAGE_HANDLE");
  SetRotation(ang);
  // Each missing picture is replaced by a plain rectangle, so the crane stays visible without
  // resources.
  if (left) DrawImage(left, LeftClaw->x, LeftClaw->y + 12);
  else {
    SetColor(120, 130, 150);
    DrawRect(LeftClaw->x - 4, LeftClaw->y, 8, 40);
  }
  if (right) DrawImage(right, RightClaw->x, RightClaw->y + 12);
  else {
    SetColor(120, 130, 150);
    DrawRect(RightClaw->x - 4, RightClaw->y, 8, 40);
  }
  SetColor(255, 255, 255);
  if (body) DrawImage(body, Connector->x, Connector->y + 6);
  else {
    SetColor(150, 160, 180);
    DrawRect(Connector->x - 26, Connector->y - 12, 52, 30);
  }
  // The rotation covered only the claws and the body; it is reset before the light, which is drawn
  // upright.
  SetRotation(0);
  // The preview light: the colour of the next creature.
  auto light = GameImage("IMAGE_LIGHT");
  // The glow is drawn with LIGHT blending in the preview colour, then a small solid dot of the
  // same colour is drawn over it with ALPHA blending.
  SetBlend(LIGHT);
  Color.Set();
  SetAlpha(0.9f);
  if (light) {
    SetScale(0.5f, 0.5f);
    DrawImage(light, Connector->x, Connector->y + 2);
    SetScale(1, 1);
  } else {
    DrawOval(Connector->x - 7, Connector->y - 5, 14, 14);
  }
  SetBlend(ALPHA);
  SetColor(Color.r, Color.g, Color.b);
  SetAlpha(1);
  DrawOval(Connector->x - 5, Connector->y - 3, 10, 10);
}

}  // namespace velmora
