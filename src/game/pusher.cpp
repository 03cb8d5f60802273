/*
 * Moves a two-line paddle that shoves wave blocks into play. MakeReady arms every pusher. Update
 * waits ReactionTime scaled by dt, then accelerates the paddle left to 60 px from rest and back.
 * Move re-places the static lines from their recorded rest positions, so no drift builds up. All
 * pushers live in a function-static list driven by UpdatePusher, DrawPusher and DeletePusher.
 */
#include "game/pusher.h"

#include "effects/chain_lights.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/handle.h"
#include "physics/phys_engine.h"
#include "platform/graphics_state.h"
#include "platform/image.h"
#include "platform/random.h"

namespace velmora {

TList<TPusher>& TPusher::List() {
  static TList<TPusher> list;
  return list;
}

std::shared_ptr<TPusher> TPusher::Create() {
  auto p = std::make_shared<TPusher>();
  p->Load();
  // The lines are moved to their stage place first, then recorded as the rest positions, so the
  // offset starts at zero.
  for (auto it = p->Static.begin(); it.Valid(); it.Next()) it->Move(680, 72);
  p->rest_.clear();
  for (auto it = p->Static.begin(); it.Valid(); it.Next()) p->rest_.push_back({it->x1, it->y1, it->x2, it->y2});
  p->x = p->y = 0;  // the offset counts from the rest place
  List().AddLast(p);
  return p;
}

void TPusher::Load() {
  TPhysEngine* e = StagePhysics();
  auto add = [&](float x1, float y1, float x2, float y2) {
    TPhysStaticRef s;
    if (e) {
      s = TPhysEngine_Static::Create(x1, y1, x2, y2, 1.0f, 1.0f, 1, e);
    } else {
      // Without a physics engine the line is built bare and is not registered with any engine.
      s = std::make_shared<TPhysEngine_Static>();
      s->x1 = x1, s->y1 = y1, s->x2 = x2, s->y2 = y2;
      s->Update();
    }
    Static.AddLast(s);
  };
  add(0, 100, 140, 100);
  add(0, 80, 0, 120);
  Time = GameNow();
  Image = GameImage("IMAGE_TOLKALKA");
}

void TPusher::Move(float mx, float my) {
  x += mx;
  y += my;
  size_t i = 0;
  for (auto it = Static.begin(); it.Valid(); it.Next(), ++i) {
    // Lines added after Create have no rest record and are only shifted.
    if (i >= rest_.size()) {
      it->Move(mx, my);
      continue;
    }
    it->x1 = rest_[i].x1 + x, it->y1 = rest_[i].y1 + y;
    it->x2 = rest_[i].x2 + x, it->y2 = rest_[i].y2 + y;
    it->Update();
  }
}

void TPusher::MakeReady() {
  for (auto it = List().begin(); it.Valid(); it.Next()) {
    it->Ready = 1;
    it->Time = GameNow();
  }
}

void TPusher::Update(float dt) {
  if ((G_Game && G_Game->Paused) || !Ready) return;
  const int now = GameNow();
  if (State == 0) {
    // The delay scales with dt, so a dt of 1 waits 530 ms.
    if (now > Time + int(dt * ReactionTime)) {
      GamePlaySound("SOUND_PUSHER");
      State = 1;
      accel = 0;
      // maxaccel is the most negative acceleration allowed. Each of the two ranges is chosen half
      // the time.
      maxaccel = Rand(0, 1) ? RndF(-0.08f, -0.06f) : RndF(-0.2f, -0.1f);
      curaccel = RndF(-0.02f, -0.004f);
    }
    return;
  }
  accel += dt * curaccel;
  if (accel < maxaccel) accel = maxaccel;
  if (State == 1) dx += accel;
  else dx -= accel;
  // Each of the two lines moves the whole paddle once.
  for (size_t i = 0; i < Static.Count(); ++i) Move(dx, 0);
  // Snapping to exactly -60 and to 0 ends each leg without overshoot.
  if (State == 1 && x <= -60) {
    Move(-60 - x, 0);
    State = 2;
    dx = 0;
  } else if (State == 2 && x >= 0) {
    Move(-x, 0);
    State = 0;
    Time = now;
    dx = 0;
    Ready = 0;
    if (TChainLights::Running()) TChainLights::Stop();
  }
}

void TPusher::Draw() {
  TGraphicsStateGuard guard;
  if (Image) DrawImage(Image, x + 675, y + 149);
}

void TPusher::UpdatePusher(float dt) {
  for (auto it = List().begin(); it.Valid(); it.Next()) it->Update(dt);
}

void TPusher::DrawPusher() {
  for (auto it = List().begin(); it.Valid(); it.Next()) it->Draw();
}

void TPusher::DeletePusher() {
  // The lines are removed from physics before the pushers are dropped.
  for (auto it = List().begin(); it.Valid(); it.Next())
    for (auto s = it->Static.begin(); s.Valid(); s.Next()) s->Remove();
  List().Clear();
}

}  // namespace velmora
