/*
 * Runs the stage's trolleys: each is a bin of three static physics lines plus a list of blocks,
 * and Update moves it through the states -1 parked, 0 rolling in, 1 standing, 2 rolling out and 3
 * gone. All trolleys share G_Trolleys and the file-scope counter, current trolley, warning flag
 * and standing flag. Reset hides every trolley and Set(1) starts the first; a trolley leaving its
 * stand calls Set(ID + 1) to start the next. Hiding moves the bin lines and each block's body out
 * of the world into snapshots, and unhiding rebuilds them. del renumbers the rest and can append
 * hidden copies so the sequence goes on.
 */
#include "game/trolley.h"

#include <cmath>
#include <vector>

#include "content/anim_image.h"
#include "content/log.h"
#include "content/res_manager.h"
#include "content/text_tables.h"
#include "content/bm_font.h"
#include "content/xml.h"
#include "effects/effects.h"
#include "game/block.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/handle.h"
#include "game/player.h"
#include "game/thermometer.h"
#include "physics/phys_engine.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/image.h"

namespace velmora {

// The physics body of a hidden block, kept while it is out of the world.
struct TBodySnapshot {
  // Weak, so the snapshot never keeps a block alive; PutBack does nothing once the block is gone.
  std::weak_ptr<TBlock> block;
  TPhysEngine_Group group;  // the group's own fields (no particles)
  std::vector<TPhysEngine_Particle> particles;
  // i1 and i2 are the endpoints' positions in `particles`, or -1 when an endpoint was not in the
  // group's list.
  struct C {
    int i1, i2;
    TPhysEngine_Constraint c;
  };
  std::vector<C> constraints;
};

namespace {

// The highest ID handed out: Create increments it, del sets it to the remaining count and Clear
// zeroes it.
int g_counter = 0;
// Weak; Current also checks that the trolley is still listed.
std::weak_ptr<TTrolley> g_current;
// One warning light for all trolleys until Reset, Clear or del clears this.
int g_warningShown = 0;
// Recomputed on every UpdateTrolley pass.
int g_standing = 0;

// The same full scale the thermometer uses for `percent`; a value below it means the release goal
// is not met.
constexpr float kThermometerFull = 309;

bool GamePaused() { return G_Game && G_Game->Paused; }
bool GameComplete() { return G_Game && G_Game->Complete; }
float ThermometerPercent() { return G_Thermometer ? G_Thermometer->percent : 0; }
// The stays run on the level's play clock: it stands still while the game is
// paused or the time is frozen, whether or not the stage is updated then.
int TrolleyNow() { return G_Game ? G_Game->PlayNow() : GameNow(); }

// Position of p in the group's particle chain, e.g. 2 for the third particle, and -1 when p is
// absent.
int IndexOf(const TPhysEngine_Group& g, const TPhysEngine_Particle* p) {
  int i = 0;
  for (auto q = g.frstp.get(); q; q = q->nxt.get(), ++i)
    if (q == p) return i;
  return -1;
}

void CopyParticle(TPhysEngine_Particle& to, const TPhysEngine_Particle& from) {
  to.name = from.name;
  to.x = from.x, to.y = from.y, to.ox = from.ox, to.oy = from.oy;
  // tx and ty are zeroed, not copied, so a rebuilt particle starts without them.
  to.tx = to.ty = 0;
  to.mass = from.mass, to.friction = from.friction, to.radius = from.radius;
  to.inactive = from.inactive, to.static_ = from.static_, to.breakable = from.breakable;
  to.WaterDrop = from.WaterDrop, to.underwater = from.underwater;
  to.sticky = from.sticky, to.sticky_strength = from.sticky_strength, to.dusty = from.dusty;
}

void CopyGroupFields(TPhysEngine_Group& to, const TPhysEngine_Group& from) {
  to.fall = from.fall, to.fall2 = from.fall2, to.name = from.name;
  to.docollisions = from.docollisions, to.radius = from.radius, to.selfcollision = from.selfcollision;
  to.centerx = from.centerx, to.centery = from.centery, to.water = from.water;
  to.class_ = from.class_, to.boss_class = from.boss_class;
  to.ParaziteOnBoard = from.ParaziteOnBoard, to.ParaziteOnBoardTime = from.ParaziteOnBoardTime;
  to.ParaziteUpdTime = from.ParaziteUpdTime, to.ActiveStartTime = from.ActiveStartTime;
  to.Active = from.Active, to.Death = from.Death, to.Released = from.Released;
}

void CopyConstraint(TPhysEngine_Constraint& to, const TPhysEngine_Constraint& from) {
  to.name = from.name, to.ctype = from.ctype, to.length = from.length;
  to.stiffness = from.stiffness, to.temporary = from.temporary;
}

// Marks the block hidden, then records the group fields, the particles in chain order and each
// constraint as an index pair before the group leaves the world. A block without a group is still
// marked hidden and gets an empty snapshot.
std::shared_ptr<TBodySnapshot> TakeOut(const std::shared_ptr<TBlock>& b) {
  auto s = std::make_shared<TBodySnapshot>();
  s->block = b;
  b->hided = 1;
  auto g = b->Group;
  if (!g) return s;
  CopyGroupFields(s->group, *g);
  for (auto p = g->frstp.get(); p; p = p->nxt.get()) {
    s->particles.emplace_back();
    CopyParticle(s->particles.back(), *p);
  }
  for (auto c = g->frstc.get(); c; c = c->nxt.get()) {
    TBodySnapshot::C k{IndexOf(*g, c->p1.get()), IndexOf(*g, c->p2.get()), {}};
    CopyConstraint(k.c, *c);
    s->constraints.push_back(k);
  }
  if (g->InWorld()) g->Remove();
  return s;
}

// hided is cleared even when the rebuild is skipped for lack of an engine, a group or particles;
// otherwise a fresh group is built in the stage engine from the snapshot.
void PutBack(const TBodySnapshot& s) {
  auto b = s.block.lock();
  if (!b) return;
  b->hided = 0;
  TPhysEngine* e = StagePhysics();
  if (!e || !b->Group || s.particles.empty()) return;
  auto old = b->Group;
  auto g = TPhysEngine_Group::Create(e);
  CopyGroupFields(*g, s.group);
  std::vector<TPhysParticleRef> ps;
  for (const auto& sp : s.particles) {
    auto p = TPhysEngine_Particle::Create(g, sp.x, sp.y, e);
    CopyParticle(*p, sp);
    ps.push_back(p);
  }
  for (const auto& sc : s.constraints) {
    // Constraints whose endpoints were not found (-1) or fall out of range are dropped.
    if (sc.i1 < 0 || sc.i2 < 0 || sc.i1 >= (int)ps.size() || sc.i2 >= (int)ps.size()) continue;
    auto c = TPhysEngine_Constraint::Create(g, ps[sc.i1], ps[sc.i2], e);
    if (c) CopyConstraint(*c, sc.c);
  }
  // The block's named particles follow to their new objects.
  auto remap = [&](std::shared_ptr<TPhysEngine_Particle>& ref) {
    // Matching is by name, and the first snapshot particle with that name wins; a reference whose
    // name has no match keeps its old particle. The names are read through the old group, so
    // b->Group is swapped only afterwards.
    if (!ref) return;
    for (size_t i = 0; i < s.particles.size(); ++i)
      if (s.particles[i].name == ref->name) {
        ref = ps[i];
        return;
      }
  };
  remap(b->Center), remap(b->Align), remap(b->UpLeft), remap(b->UpRight), remap(b->DownLeft),
      remap(b->DownRight);
  b->Group = g;
}

// Shifts a block's body without giving it speed.
void Carry(const std::shared_ptr<TBlock>& b, float mx, float my) {
  // Current and previous positions move by the same amount, so their difference is unchanged.
  if (!b || !b->Group) return;
  for (auto p = b->Group->frstp.get(); p; p = p->nxt.get()) {
    p->x += mx, p->ox += mx;
    p->y += my, p->oy += my;
  }
}

// Uses the Center particle when there is one, or else the render position.
float BlockX(const TBlock& b) { return b.Center ? b.Center->x : b.RenderX; }
float BlockY(const TBlock& b) { return b.Center ? b.Center->y : b.RenderY; }

}  // namespace

TTrolley::~TTrolley() = default;

// The name is ignored. The bin is built off stage at (-400, -20), given a fresh bounce and
// appended to G_Trolleys.
std::shared_ptr<TTrolley> TTrolley::Create(const std::string&) {
  auto t = std::make_shared<TTrolley>();
  // LoadTrolley and LoadTrolleyNew overwrite this ID with the file's id.
  t->ID = ++g_counter;
  t->Load(-400, -20);
  t->Impulse = std::make_shared<TImpulse>();
  t->Impulse->Init(1.5f, 0.8f, 0.12f, 0);
  t->hasBounce_ = true;
  t->Clock = GameImage("IMAGE_TROLLEY_CLOCK");
  if (auto sh = GameImage("IMAGE_TROLLEY_CLOCK_SHADOW")) t->ClockShadow = TSectorImage::Create(sh, TVector(216, 296));
  t->ClockPip = GameImage("IMAGE_CLOCK_PIP");
  t->ClockArrow = GameImage("IMAGE_CLOCK_ARROW");
  G_Trolleys.AddLast(t);
  return t;
}

// First match in list order; nullptr when there is none.
std::shared_ptr<TTrolley> TTrolley::Search(int id) {
  for (auto it = G_Trolleys.begin(); it.Valid(); it.Next())
    if (it->ID == id) return it.Value();
  return nullptr;
}

// Earlier lines leave the engine first. The floor is added first, which unhide relies on: with px
// -400 and py -20 it runs from (-185, 545) to (137, 545), and the two walls rise outward to y 390.
void TTrolley::Load(float px, float py) {
  for (auto it = Static.begin(); it.Valid(); it.Next()) it->Remove();
  Static.Clear();
  Add(px + 215, py + 565, px + 537, py + 565);
  TrolleyFloor = Static.Last();
  Add(px + 192, py + 410, px + 215, py + 565);
  Add(px + 560, py + 410, px + 537, py + 565);
  StayTime = 10000;
  state = -1;
  dx = _dx = px;
  dy = _dy = py;
  x = y = 0;
  velocity = TVector(1, 0);
  accel = TVector(0.1f, 0);
}

// Without an engine, a standalone line gets the same coordinates, friction and radius, and its
// Update runs once they are set.
void TTrolley::Add(float x1, float y1, float x2, float y2) {
  TPhysEngine* e = StagePhysics();
  if (e) {
    auto s = TPhysEngine_Static::Create(x1, y1, x2, y2, 0.1f, 1.0f, 1, e);
    Static.AddLast(s);
  } else {
    // Without a world the line is kept out of any engine (tests, bad stage).
    auto s = std::make_shared<TPhysEngine_Static>();
    s->x1 = x1, s->y1 = y1, s->x2 = x2, s->y2 = y2, s->friction = 0.1f, s->radius = 1.0f;
    s->Update();
    Static.AddLast(s);
  }
}

// Null blocks and duplicates are ignored.
void TTrolley::AddBlock(const std::shared_ptr<TBlock>& block) {
  if (block && !Blocks.Contains(block)) Blocks.AddLast(block);
}

void TTrolley::AddTrolleyBlock(int id, const std::shared_ptr<TBlock>& block) {
  if (auto t = Search(id)) t->AddBlock(block);
}

// First trolley in list order that lists the block; 0 for a null block or when no bin holds it.
int TTrolley::TrolleyBlock(const std::shared_ptr<TBlock>& block) {
  if (!block) return 0;
  for (auto it = G_Trolleys.begin(); it.Valid(); it.Next())
    if (it->Blocks.Contains(block)) return it->ID;
  return 0;
}

// A trolley already removed from G_Trolleys does not count, even if something still holds it.
std::shared_ptr<TTrolley> TTrolley::Current() {
  auto t = g_current.lock();
  if (t && !G_Trolleys.Contains(t)) return nullptr;
  return t;
}

// Only a trolley that is rolling in or standing takes the block.
void TTrolley::TakeReleased(const std::shared_ptr<TBlock>& block) {
  auto t = Current();
  if (t && (t->state == 0 || t->state == 1)) t->AddBlock(block);
}

void TTrolley::ForgetBlock(const std::shared_ptr<TBlock>& block) {
  if (!block) return;
  for (auto it = G_Trolleys.begin(); it.Valid(); it.Next()) it->Blocks.Remove(block);
}

bool TTrolley::AnyStanding() { return g_standing != 0; }
int TTrolley::Counter() { return g_counter; }

// x and y add up the distance moved, which Update compares with 405 and 800.
void TTrolley::Move(float mx, float my) {
  for (auto it = Static.begin(); it.Valid(); it.Next()) it->Move(mx, my);
  x += mx;
  y += my;
}

// The copy gets the next ID from Create and the original's stay. Each block is re-created at the
// original's place, and its particles and constraints take values pairwise in chain order,
// stopping at the shorter chain. The copy is not hidden here; callers hide it.
std::shared_ptr<TTrolley> TTrolley::Copy() {
  auto t = Create();
  t->StayTime = StayTime;
  for (auto it = Blocks.begin(); it.Valid(); it.Next()) {
    const TBlock& o = *it;
    auto b = TBlock::Create(BlockX(o), BlockY(o), 0, 0);
    if (!b) continue;
    b->class_ = o.class_;
    b->bonus_class = o.bonus_class;
    b->boss_class = o.boss_class;
    b->armor = o.armor;
    b->max_armor = o.max_armor;
    b->Money = o.Money;
    b->scale = o.scale;
    b->Released = o.Released;
    b->Color = o.Color;
    b->name = o.name;
    b->Light = nullptr;
    // The same body shape and place as the original.
    if (b->Group && o.Group) {
      auto q = o.Group->frstp.get();
      for (auto p = b->Group->frstp.get(); p && q; p = p->nxt.get(), q = q->nxt.get()) {
        p->Position(q->x, q->y);
        p->radius = q->radius, p->static_ = q->static_, p->mass = q->mass;
      }
      auto qc = o.Group->frstc.get();
      for (auto c = b->Group->frstc.get(); c && qc; c = c->nxt.get(), qc = qc->nxt.get()) c->length = qc->length;
      b->Group->class_ = o.Group->class_;
      b->Group->boss_class = o.Group->boss_class;
      b->Group->Released = o.Group->Released;
    }
    t->Blocks.AddLast(b);
  }
  return t;
}

// Only the first call takes snapshots, so repeated calls do not overwrite them; every call parks
// the trolley.
void TTrolley::hide() {
  if (!hided) {
    hiddenLines_.clear();
    for (auto it = Static.begin(); it.Valid(); it.Next()) {
      hiddenLines_.push_back({it->x1, it->y1, it->x2, it->y2, it->friction, it->radius});
      it->Remove();
    }
    hiddenBodies_.clear();
    for (auto it = Blocks.begin(); it.Valid(); it.Next()) hiddenBodies_.push_back(TakeOut(it.Value()));
  }
  hided = 1;
  state = -1;
}

// Lines are rebuilt only when an engine exists and snapshots exist; otherwise Static stays as it
// was. Every listed block has hided cleared, even one without a snapshot, and state 0 starts the
// roll in.
void TTrolley::unhide() {
  if (hided) {
    TPhysEngine* e = StagePhysics();
    if (e && !hiddenLines_.empty()) {
      Static.Clear();
      for (const auto& l : hiddenLines_)
        Static.AddLast(TPhysEngine_Static::Create(l.x1, l.y1, l.x2, l.y2, l.friction, l.radius, 1, e));
      TrolleyFloor = Static.First();
    }
    hiddenLines_.clear();
    for (auto& s : hiddenBodies_) PutBack(*s);
    hiddenBodies_.clear();
    for (auto it = Blocks.begin(); it.Valid(); it.Next()) it->hided = 0;
  }
  hided = 0;
  state = 0;
}

// Example: with trolleys 1, 2 and 3, copies of 2 and 3 get IDs 4 and 5, giving the order 1, 2, 3,
// 4, 5.
void TTrolley::Reset() {
  // Copies of the second to the last trolley follow the originals (only the
  // originals are walked, never the new copies).
  std::vector<std::shared_ptr<TTrolley>> originals;
  for (auto it = G_Trolleys.begin(); it.Valid(); it.Next()) originals.push_back(it.Value());
  for (size_t i = 1; i < originals.size(); ++i) originals[i]->Copy();
  for (auto it = G_Trolleys.begin(); it.Valid(); it.Next()) it->hide();
  g_warningShown = 0;
  g_standing = 0;
  Set(1);
}

// Only a hidden trolley starts; an ID past the end does nothing. A used-up or missing bounce is
// renewed so each arrival bounces.
void TTrolley::Set(int id) {
  auto t = Search(id);
  if (!t || !t->hided) return;
  t->unhide();
  g_current = t;
  if (!t->Impulse || t->Impulse->Death || !t->hasBounce_) {
    t->Impulse = std::make_shared<TImpulse>();
    t->Impulse->Init(1.5f, 0.8f, 0.12f, 0);
    t->hasBounce_ = true;
  }
}

// Lines and clock lights leave the engine and the light list before the lists are emptied.
void TTrolley::Clear() {
  for (auto it = G_Trolleys.begin(); it.Valid(); it.Next()) {
    for (auto s = it->Static.begin(); s.Valid(); s.Next()) s->Remove();
    it->Static.Clear();
    it->Blocks.Clear();
    it->hiddenBodies_.clear();
    if (it->ClockLight) it->ClockLight->Remove();
  }
  G_Trolleys.Clear();
  g_counter = 0;
  g_current.reset();
  g_warningShown = 0;
  g_standing = 0;
}

// `keep` holds this trolley alive while it is removed from the list.
void TTrolley::del() {
  auto keep = shared_from_this();
  for (auto s = Static.begin(); s.Valid(); s.Next()) s->Remove();
  Static.Clear();
  if (ClockLight) ClockLight->Remove();
  ClockLight.reset();
  const int oldCounter = g_counter;
  const int myId = ID;
  G_Trolleys.Remove(keep);
  int n = 0;
  // IDs are renumbered from 1 in list order, e.g. deleting ID 1 of five leaves IDs 1 to 4 with a
  // counter of 4.
  for (auto it = G_Trolleys.begin(); it.Valid(); it.Next()) it->ID = ++n;
  g_counter = n;
  g_warningShown = 0;
  if (g_current.lock() == keep) g_current.reset();
  // Copies are appended only when the deleted ID equals half the old count rounded down, e.g. ID 3
  // of 6; they skip the first remaining trolley and wait hidden for a Set.
  if (myId == oldCounter / 2) {
    // The sequence goes on: copies of every remaining trolley but the first.
    std::vector<std::shared_ptr<TTrolley>> rest;
    for (auto it = G_Trolleys.begin(); it.Valid(); it.Next()) rest.push_back(it.Value());
    for (size_t i = 1; i < rest.size(); ++i) {
      auto c = rest[i]->Copy();
      c->hide();
    }
  }
}

void TTrolley::UpdateTrolley(float dt) {
  g_standing = 0;
  // The snapshot lets Update delete trolleys or append copies mid-pass; deleted ones are skipped
  // through Contains, and new copies first update on the next pass.
  std::vector<std::shared_ptr<TTrolley>> all;
  for (auto it = G_Trolleys.begin(); it.Valid(); it.Next()) all.push_back(it.Value());
  for (auto& t : all)
    if (G_Trolleys.Contains(t)) t->Update(dt);
  for (auto it = G_Trolleys.begin(); it.Valid(); it.Next())
    if (it->state == 1) g_standing = 1;
}

void TTrolley::Update(float dt) {
  // Parked and hidden trolleys do nothing.
  if (state == -1) return;
  const int now = TrolleyNow();
  // Blocks that left the stage leave the bin's list too.
  Blocks.ForEach([this](const std::shared_ptr<TBlock>& b) {
    if (!G_Blocks.Contains(b)) Blocks.Remove(b);
  });
  // 1. Wheels and roll.
  angle = std::fmod(angle + 2 * velocity.x, 360.0f);
  // The move uses velocity as a per-call step, while only the acceleration is scaled by dt.
  const float mvx = velocity.x, mvy = velocity.y;
  if (mvx != 0 || mvy != 0) Move(mvx, mvy);
  velocity.x += accel.x * dt;
  if (ClockLight) ClockLight->Update(dt);
  // 2. Blocks low in the bin ride along.
  if (mvx != 0 || mvy != 0)
    for (auto it = Blocks.begin(); it.Valid(); it.Next())
      if (BlockY(*it) >= 517) Carry(it.Value(), mvx, mvy);
  // 3. Dust while rolling.
  if (dust && now - dust_time > 10 && TrolleyFloor) {
    dust_time = now;
    StageEmitter(TrolleyFloor->x1, TrolleyFloor->y1, "EFFECT_DUST");
    StageEmitter(TrolleyFloor->x2, TrolleyFloor->y2, "EFFECT_DUST");
  }
  switch (state) {
    case 0:
      dust = 1;
      // The trolley stops once it has moved 405: from placement -400 the floor's left end then
      // stands at 220.
      if (x >= 405) {
        InTime = now;
        state = 1;
        velocity.x = 0;
        dust = 0;
        if (Impulse) Impulse->started = 1;
      }
      break;
    case 1: {
      const bool frozen = GamePaused() || GameComplete();
      if (!frozen) {
        // e.g. a 10000 ms stay with 2500 ms elapsed gives 90 degrees; a stay of 0 or less shows a
        // full turn at once.
        ClockAngle = StayTime > 0 ? 360.0f * float(now - InTime) / float(StayTime) : 360.0f;
        if (ClockAngle < 0) ClockAngle = 0;
        if (ClockAngle > 360) ClockAngle = 360;
      }
      if (Impulse && !Impulse->Death) {
        Impulse->Update(dt);
        // The bounce's strength drives the trolley while it lives, and the trolley stops once it
        // dies.
        velocity.x = Impulse->Death ? 0 : Impulse->impulse_strength;
        if (Impulse->Death) accel.x = 0;
      } else {
        velocity.x = 0;
        accel.x = 0;
      }
      // While paused or complete, no warning or departure is checked.
      if (frozen) break;
      const float pc = ThermometerPercent();
      // The warning starts in the last 5000 ms of the stay when the goal is unmet, and the shared
      // flag limits it to one light.
      if (now >= InTime + StayTime - 5000 && pc < kThermometerFull && !g_warningShown) {
        g_warningShown = 1;
        ClockLight = TLight::Create();
        ClockLight->Init2(_dx + 216 + x + 20, _dy + 296 + 20, NewColor(200, 30, 50), 1.2f, 1);
      }
      // A bin holding only the handle's ElectroBlock counts as empty.
      bool empty = Blocks.Empty();
      if (!empty && Blocks.Count() == 1 && G_Player && G_Player->Handle &&
          Blocks.First() == G_Player->Handle->ElectroBlock)
        empty = true;
      const bool over = now - InTime >= StayTime;
      // Departure needs the gauge below full; once it is full, a standing trolley stays.
      if (pc < kThermometerFull && (over || empty)) {
        // Only an early departure shows string 27 as flying text, and only when the font and text
        // exist.
        if (empty && !over) {
          const std::string& text = TableText(G_StringDat, 27);
          TBMFontRef font = G_ResManager && !G_ResManager->Resources.Empty() ? G_ResManager->GetBMFont("FONT_HI")
                                                                              : nullptr;
          if (font && !text.empty()) TFlyingChar::CreateFlyingText(text, 280, 260, 1100, 1, font, 0, 0, 1);
        }
        dust = 1;
        velocity.x = 1;
        accel.x = 0.1f;
        state = 2;
        OutTime = now;
        if (ClockLight) ClockLight->Remove();
        ClockLight.reset();
        GamePlaySound("SOUND_TROLLEY_OUT");
        // Starts the next ID; nothing happens when no hidden trolley has it.
        Set(ID + 1);
      }
      break;
    }
    case 2: {
      // Blocks past x 600 or below y 650 leave the bin. Each one, unless the handle holds it, is
      // deleted from the stage and costs 0.05 released creatures, floored at 0.
      Blocks.ForEach([this](const std::shared_ptr<TBlock>& b) {
        b->FreezeEffect.reset();
        b->EvilSmoke.reset();
        if (BlockX(*b) > 600 || BlockY(*b) > 650) {
          Blocks.Remove(b);
          if (G_Player && G_Player->Handle && G_Player->Handle->ElectroBlock == b) return;
          b->Del();
          G_Blocks.Remove(b);
          if (G_Player) {
            G_Player->ReleasedCreatures -= 0.05f;
            if (G_Player->ReleasedCreatures < 0) G_Player->ReleasedCreatures = 0;
          }
        }
      });
      // After moving 800 the trolley is gone, and the next Update deletes it.
      if (x >= 800) state = 3;
      break;
    }
    case 3:
      del();
      break;
    default:
      break;
  }
}

// Hidden and parked trolleys are not drawn.
void TTrolley::DrawTrolleyBack() {
  for (auto it = G_Trolleys.begin(); it.Valid(); it.Next())
    if (!it->hided && it->state >= 0) it->DrawBack();
}

void TTrolley::DrawTrolleyFront() {
  for (auto it = G_Trolleys.begin(); it.Valid(); it.Next())
    if (!it->hided && it->state >= 0) it->DrawFront();
}

void TTrolley::DrawBack() {
  if (!TrolleyFloor) return;
  TGraphicsStateGuard guard;
  // The picture's origin is the floor's left end minus (34, 150), so it follows the bin as it
  // moves.
  const float bx = TrolleyFloor->x1 - 34, by = TrolleyFloor->y1 - 150;
  if (auto img = GameImage("IMAGE_TROLLEY_BACK")) DrawImage(img, bx, by);
}

void TTrolley::DrawFront() {
  if (!TrolleyFloor) return;
  TGraphicsStateGuard guard;
  const float bx = TrolleyFloor->x1 - 34, by = TrolleyFloor->y1 - 150;
  if (auto img = GameImage("IMAGE_TROLLEY_FRONT")) {
    DrawImage(img, bx, by);
  } else {
    SetColor(138, 90, 43);
    DrawRect(bx + 30, by + 140, 330, 20);
  }
  // Wheels with soft shadow copies.
  if (auto wheel = GameImage("IMAGE_TROLLEY_WHEEL")) {
    for (float wx : {bx + 90, bx + 300}) {
      SetRotation(0);
      SetAlpha(0.4f);
      SetColor(0, 0, 0);
      DrawImage(wheel, wx + 4, by + 190);
      SetColor(255, 255, 255);
      SetAlpha(1);
      SetRotation(angle);
      DrawImage(wheel, wx, by + 186);
    }
    SetRotation(0);
  }
  // The clock: face, shadow sector of the elapsed stay, pip and hand.
  const float cx = _dx + x + 216, cy = _dy + y + 296;
  if (Clock) DrawImage(Clock, cx - 28, cy - 29);
  if (ClockShadow) {
    ClockShadow->SetPos(TVector(cx, cy));
    // The shadow covers the elapsed part of the stay, from 0 to ClockAngle degrees.
    ClockShadow->SetDrawSector(0, (int)ClockAngle);
    SetAlpha(0.6f);
    ClockShadow->Draw();
    SetAlpha(1);
  }
  if (ClockPip) DrawImage(ClockPip, cx, cy);
  if (ClockArrow) {
    SetRotation(ClockAngle);
    DrawImage(ClockArrow, cx, cy);
    SetRotation(0);
  }
  if (ClockLight) ClockLight->Draw(0.8f);
}

// Line form: after the opening trolleys tag, reading stops at the first empty line or non-trolley
// tag, and the result is true even with no trolleys. Each entry takes its file id, and the relaxed
// mode doubles its stay, e.g. 8000 becomes 16000.
bool TTrolley::LoadTrolley(const TStreamRef& s) {
  if (!s) {
    LogWrite("[TTrolley ERROR : Load] Failed to load the specified path!");
    return false;
  }
  std::string line = ReadTagLine(s);
  if (TagName(line) != "trolleys") {
    LogWrite("[TTrolley ERROR : Load] The file does not begin with a trolleys tag!");
    return false;
  }
  const bool relaxed = G_Game && G_Game->GameMode == RELAXED;
  for (;;) {
    line = ReadTagLine(s);
    if (line.empty() || TagName(line) != "trolley") break;
    auto t = Create();
    t->ID = XmlStrToInt(TagAttr(line, "id"));
    int stay = XmlStrToInt(TagAttr(line, "time"));
    t->StayTime = relaxed ? stay * 2 : stay;
  }
  return true;
}

// Tree form with the same rules: reading stops at the first child that is not a trolley.
bool TTrolley::LoadTrolleyNew(const TStreamRef& s) {
  if (!s) {
    LogWrite("[TTrolley ERROR : Load] Failed to load the specified path!");
    return false;
  }
  auto root = XmlLoad(s);
  if (!root || root->Tag != "trolleys") {
    LogWrite("[TTrolley ERROR : Load] The file does not begin with a trolleys tag!");
    return false;
  }
  const bool relaxed = G_Game && G_Game->GameMode == RELAXED;
  for (const sdXMLnode* c = root->firstchild; c; c = c->NextNode) {
    if (c->Tag != "trolley") break;
    auto t = Create();
    t->ID = XmlAttrInt(c, "id");
    int stay = XmlAttrInt(c, "time");
    t->StayTime = relaxed ? stay * 2 : stay;
  }
  return true;
}

}  // namespace velmora
