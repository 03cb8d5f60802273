// Particles, constraints, groups, statics and force fields: creation,
// naming, removal and the rigid operations on groups.
#include <algorithm>
#include <cmath>

#include "physics/phys_engine.h"
#include "platform/mathx.h"
#include "platform/services.h"

namespace velmora {

namespace {

// The first element of a group's particle or constraint chain with exactly
// this name.
template <class T>
std::shared_ptr<T> FindInChain(const std::shared_ptr<T>& first, const std::string& name) {
  // A linear walk of the chain; a chain without elements gives none.
  for (auto q = first; q; q = q->nxt)
    if (q->name == name) return q;
  return nullptr;
}

// Appends to the end of a chain.
template <class T>
void AppendToChain(std::shared_ptr<T>& first, const std::shared_ptr<T>& item) {
  // Walks to the last element each time, so appending costs the chain's length.
  if (!first) {
    first = item;
    return;
  }
  T* last = first.get();
  while (last->nxt) last = last->nxt.get();
  last->nxt = item;
}

// Takes `self` out of a chain (its own nxt stays, for walks standing on it).
template <class T>
void UnlinkFromChain(std::shared_ptr<T>& first, const T* self) {
  // When `self` is not in the chain, nothing changes.
  if (first.get() == self) {
    first = self->nxt;
    return;
  }
  for (T* q = first.get(); q; q = q->nxt.get())
    if (q->nxt.get() == self) {
      q->nxt = self->nxt;
      return;
    }
}

// `wanted` when no other element of the chain has it, else the first free of
// wanted + "(2)", "(3)", ...
template <class T>
std::string FreeName(const T* self, const T* first, const std::string& wanted) {
  // `self` is skipped, so renaming an element to its own name keeps that name.
  auto taken = [&](const std::string& s) {
    for (const T* q = first; q; q = q->nxt.get())
      if (q != self && q->name == s) return true;
    return false;
  };
  if (!taken(wanted)) return wanted;
  // With "particle" and "particle(2)" taken, the result is "particle(3)".
  for (int i = 2;; ++i) {
    std::string s = wanted + "(" + std::to_string(i) + ")";
    if (!taken(s)) return s;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Particle

TPhysParticleRef TPhysEngine_Particle::Create(const TPhysGroupRef& group, float x, float y, TPhysEngine* engine) {
  // Either one missing gives none without creating anything.
  if (!group || !engine) return nullptr;
  auto p = std::make_shared<TPhysEngine_Particle>();
  p->Physics = engine;
  p->x = p->ox = x;
  p->y = p->oy = y;
  p->grp = group;
  // The particle joins the chain before Rename, so the free-name search runs over the chain that
  // now contains it.
  AppendToChain(group->frstp, p);
  p->Rename("particle");
  // The walk cache is brought in line with the list before both receive the same new element at
  // the end, which keeps their orders equal.
  engine->SyncCaches();
  // The link is kept weakly so that Remove can take exactly this entry out of the list.
  p->link_ = engine->particleList_.AddLast(p);
  engine->particles_.push_back(p);
  p->inWorld_ = true;
  return p;
}

TPhysParticleRef TPhysEngine_Particle::Find(const TPhysGroupRef& group, const std::string& name) {
  return group ? FindInChain(group->frstp, name) : nullptr;
}

void TPhysEngine_Particle::Move(float dx, float dy) {
  if (Physics) {
    // Outside a step the caches are synced first. Inside Update they are left as they are, so that
    // a walk already running over them is not disturbed.
    if (!Physics->inStep_) Physics->SyncCaches();
    Physics->MoveParticle(this, dx, dy);
    return;
  }
  // Out of the world: a plain displacement, no statics to meet.
  const float L = std::sqrt(dx * dx + dy * dy);
  // A zero, NaN or infinite displacement length moves nothing. For example, dx = NaN gives L =
  // NaN, and !(L > 0) is true.
  if (!(L > 0) || !std::isfinite(L)) return;
  x += dx;
  y += dy;
}

void TPhysEngine_Particle::Rename(const std::string& newName) {
  auto g = grp.lock();
  name = FreeName(this, g ? g->frstp.get() : nullptr, newName);
}

void TPhysEngine_Particle::Position(float px, float py) {
  x = ox = px;
  y = oy = py;
  // Clearing tx and ty also drops whatever the constraints had moved it by during the current
  // step.
  tx = ty = 0;
}

void TPhysEngine_Particle::Translate(float dx, float dy) {
  x += dx;
  y += dy;
  // The old position is set after the shift; unlike Position, tx and ty are kept.
  ox = x;
  oy = y;
}

void TPhysEngine_Particle::Remove() {
  // Unlinking from the chain and from the list may drop the last owning reference, so this keeps
  // the object alive until the end.
  auto keep = shared_from_this();
  TPhysEngine* e = Physics;
  if (e) {
    e->SyncCaches();
    // Removing a constraint only flags it in the cache, so an indexed walk
    // stays valid.
    for (size_t i = 0; i < e->constraints_.size(); ++i) {
      TPhysEngine_Constraint* c = e->constraints_[i].get();
      if (c->inWorld_ && (c->p1.get() == this || c->p2.get() == this)) c->Remove();
    }
  }
  // The group chain is left even when there is no engine.
  if (auto g = grp.lock()) UnlinkFromChain(g->frstp, this);
  // The inWorld_ check keeps a second Remove from taking the link out of the list again. The dirty
  // flag has the cache rebuilt later.
  if (e && inWorld_) {
    e->particleList_.RemoveLink(link_.lock());
    e->particlesDirty_ = true;
  }
  inWorld_ = false;
  Physics = nullptr;
}

void TPhysEngine_Particle::Del() {
  if (inWorld_) Remove();
  Physics = nullptr;
}

// ---------------------------------------------------------------------------
// Constraint

TPhysConstraintRef TPhysEngine_Constraint::Create(const TPhysGroupRef& group, const TPhysParticleRef& p1,
                                                  const TPhysParticleRef& p2, TPhysEngine* engine) {
  // SyncCaches comes first so that the duplicate check sees the current set of constraints.
  if (!engine || !group || !p1 || !p2 || p1 == p2) return nullptr;
  engine->SyncCaches();
  if (engine->ConstraintExists(p1.get(), p2.get())) return nullptr;
  auto c = std::make_shared<TPhysEngine_Constraint>();
  c->Physics = engine;
  c->p1 = p1;
  c->p2 = p2;
  c->grp = group;
  const float dx = p2->x - p1->x, dy = p2->y - p1->y;
  // The rest length is the present distance, so a new constraint pulls on nothing. Ends at (0, 0)
  // and (3, 4) give length 5.
  c->length = std::sqrt(dx * dx + dy * dy);
  engine->AddConstraintSorted(c);
  AppendToChain(group->frstc, c);
  c->Rename("constraint");
  c->inWorld_ = true;
  return c;
}

TPhysConstraintRef TPhysEngine_Constraint::Find(const TPhysGroupRef& group, const std::string& name) {
  return group ? FindInChain(group->frstc, name) : nullptr;
}

void TPhysEngine_Constraint::Rename(const std::string& newName) {
  auto g = grp.lock();
  name = FreeName(this, g ? g->frstc.get() : nullptr, newName);
}

// The object is kept alive while the chain and the engine let go of it. ForgetConstraint must run
// before Del clears Physics.
void TPhysEngine_Constraint::Remove() {
  auto keep = shared_from_this();
  if (auto g = grp.lock()) UnlinkFromChain(g->frstc, this);
  if (Physics && inWorld_) Physics->ForgetConstraint(this);
  // Clearing inWorld_ first makes the Del below skip calling Remove again.
  inWorld_ = false;
  Del();
}

void TPhysEngine_Constraint::Del() {
  if (inWorld_) Remove();  // Remove ends here again, out of the world
  Physics = nullptr;
}

// ---------------------------------------------------------------------------
// Group

TPhysEngine_Group::~TPhysEngine_Group() {
  // Unlink long chains one by one instead of through nested destructors.
  while (frstp && frstp.use_count() == 1) {
    // The loop runs only while the group holds the sole reference to the head. A particle still
    // held by the engine list or by game code stops it, and the rest is released the normal way.
    auto n = std::move(frstp->nxt);
    frstp = std::move(n);
  }
  while (frstc && frstc.use_count() == 1) {
    auto n = std::move(frstc->nxt);
    frstc = std::move(n);
  }
}

// The group gets no unique name: every new group is called "group" until renamed.
TPhysGroupRef TPhysEngine_Group::Create(TPhysEngine* engine) {
  if (!engine) return nullptr;
  auto g = std::make_shared<TPhysEngine_Group>();
  g->Physics = engine;
  engine->SyncCaches();
  g->link_ = engine->groupList_.AddLast(g);
  engine->groups_.push_back(g);
  g->inWorld_ = true;
  return g;
}

// Exact name, first match in engine list order.
TPhysGroupRef TPhysEngine_Group::Find(const std::string& name, TPhysEngine* engine) {
  if (!engine) return nullptr;
  for (auto it = engine->Groups.begin(); it.Valid(); it.Next())
    if (it->name == name) return it.Value();
  return nullptr;
}

void TPhysEngine_Group::Move(float dx, float dy) {
  // Particles with mass <= 0 do not follow. The others move through the engine, so statics can
  // stop them.
  for (auto p = frstp; p; p = p->nxt)
    if (p->mass > 0) p->Move(dx, dy);
}

void TPhysEngine_Group::Reset() {
  for (TPhysEngine_Particle* p = frstp.get(); p; p = p->nxt.get()) {
    p->tx = p->ty = 0;
    p->ox = p->x;
    p->oy = p->y;
  }
}

// No uniqueness is enforced, unlike particles and constraints; Find returns the first group of
// that name.
void TPhysEngine_Group::Rename(const std::string& newName) { name = newName; }

// Uses the particle positions only, not their radii. The midpoint is truncated toward zero: x from
// 10 to 25 gives 17.5 and then 17.
bool TPhysEngine_Group::CentreFromParticles() {
  TPhysEngine_Particle* p = frstp.get();
  if (!p) return false;
  float minx = p->x, maxx = p->x, miny = p->y, maxy = p->y;
  for (p = p->nxt.get(); p; p = p->nxt.get()) {
    minx = std::min(minx, p->x), maxx = std::max(maxx, p->x);
    miny = std::min(miny, p->y), maxy = std::max(maxy, p->y);
  }
  centerx = PhysTrunc((minx + maxx) * 0.5f);
  centery = PhysTrunc((miny + maxy) * 0.5f);
  return true;
}

void TPhysEngine_Group::Position(float px, float py, int flag) {
  if (!CentreFromParticles()) return;
  // The shift is taken from the truncated centre. A centre x of 17 and px = 100 move every
  // particle by 83.
  const float sx = px - (float)centerx, sy = py - (float)centery;
  for (TPhysEngine_Particle* p = frstp.get(); p; p = p->nxt.get()) {
    p->x += sx;
    p->y += sy;
    if (flag) {
      p->ox = p->x;
      p->oy = p->y;
    } else {
      // Shifting the old position by the same amount keeps each particle's velocity.
      p->ox += sx;
      p->oy += sy;
    }
  }
}

void TPhysEngine_Group::Translate(float dx, float dy) {
  // The call also refreshes centerx and centery, and an empty group is left alone.
  if (!CentreFromParticles()) return;
  for (TPhysEngine_Particle* p = frstp.get(); p; p = p->nxt.get()) p->Translate(dx, dy);
}

void TPhysEngine_Group::Remove() {
  auto keep = shared_from_this();
  // Constraints go first, then particles. The next element is taken before each Remove.
  for (auto c = frstc; c;) {
    auto n = c->nxt;
    c->Remove();
    c = n;
  }
  for (auto p = frstp; p;) {
    auto n = p->nxt;
    p->Remove();
    p = n;
  }
  if (Physics && inWorld_) {
    Physics->groupList_.RemoveLink(link_.lock());
    Physics->groupsDirty_ = true;
  }
  inWorld_ = false;
  Del();
}

void TPhysEngine_Group::Del() {
  if (inWorld_) Remove();  // Remove ends here again, out of the world
  // Cleared even for a group already out of the world, so its contact lists let go of other
  // groups.
  ClearContacts();
  Physics = nullptr;
}

void TPhysEngine_Group::ClearContacts() {
  if (!CollideList.Empty()) CollideList.Clear();
  if (!CollideList2.Empty()) CollideList2.Clear();
  if (!CollideList3.Empty()) CollideList3.Clear();
  if (!CollideListBonus.Empty()) CollideListBonus.Clear();
}

int TPhysEngine_Group::ParticleCount() const {
  int n = 0;
  for (TPhysEngine_Particle* p = frstp.get(); p; p = p->nxt.get()) ++n;
  return n;
}

void TPhysEngine_Group::Scale(float f) {
  // Only rest lengths and radii change; the particle positions stay where they are.
  for (TPhysEngine_Constraint* c = frstc.get(); c; c = c->nxt.get()) c->length *= f;
  for (TPhysEngine_Particle* p = frstp.get(); p; p = p->nxt.get()) p->radius *= f;
}

void TPhysEngine_Group::TurnImpl(float angle, bool teleport) {
  if (!frstp) return;
  // The stored centre is used as it is; it is recomputed only when both coordinates are 0.
  if (centerx == 0 && centery == 0) CentreFromParticles();
  const float cx = (float)centerx, cy = (float)centery;
  for (auto p = frstp; p; p = p->nxt) {
    const float ddx = p->x - cx, ddy = p->y - cy;
    const float d = std::sqrt(ddx * ddx + ddy * ddy);
    // Each particle is turned in polar form about the centre. With angle 90, a particle at (cx +
    // 10, cy) goes to (cx, cy + 10).
    const float a = ATan2(ddy, ddx);
    const float nx = cx + d * Cos(a + angle);
    const float ny = cy + d * Sin(a + angle);
    // Rotate places the particle directly with zero velocity. Turn moves it through the engine,
    // where statics can stop it, and it moves every particle whatever its mass.
    if (teleport) p->Position(nx, ny);
    else p->Move(nx - p->x, ny - p->y);
  }
}

void TPhysEngine_Group::Turn(float angle) { TurnImpl(angle, false); }
void TPhysEngine_Group::Rotate(float angle) { TurnImpl(angle, true); }

// ---------------------------------------------------------------------------
// Static

TPhysStaticRef TPhysEngine_Static::Create(float x1, float y1, float x2, float y2, float friction, float radius,
                                          int flag, TPhysEngine* engine) {
  if (!engine) return nullptr;
  auto s = std::make_shared<TPhysEngine_Static>();
  s->Physics = engine;
  s->x1 = x1, s->y1 = y1, s->x2 = x2, s->y2 = y2;
  s->friction = friction;
  s->radius = radius;
  s->Update();
  // With flag 0 the static has its engine pointer but is not listed, so it takes no part in the
  // simulation.
  if (flag) {
    engine->SyncCaches();
    s->link_ = engine->staticList_.AddLast(s);
    engine->statics_.push_back(s);
    s->inWorld_ = true;
  }
  return s;
}

void TPhysEngine_Static::Move(float mx, float my) {
  x1 += mx, y1 += my, x2 += mx, y2 += my;
  Update();
}

// The offset is measured from ox, oy, which neither Move nor Position changes.
void TPhysEngine_Static::Position(float px, float py) { Move(px - ox, py - oy); }

void TPhysEngine_Static::Update() {
  // The box covers the thick segment. From (0, 0) to (10, 5) with radius 2, it spans x -2 .. 12
  // and y -2 .. 7.
  minx = std::min(x1, x2) - radius;
  maxx = std::max(x1, x2) + radius;
  miny = std::min(y1, y2) - radius;
  maxy = std::max(y1, y2) + radius;
}

void TPhysEngine_Static::Remove() {
  if (Physics && inWorld_) {
    Physics->staticList_.RemoveLink(link_.lock());
    // The dirty flag has the static cache rebuilt later.
    Physics->staticsDirty_ = true;
  }
  inWorld_ = false;
}

// ---------------------------------------------------------------------------
// Force field

TForceRef TForce::Create(int x, int y, float radius, float strength, int life, TPhysEngine* engine, int constant) {
  if (!engine) return nullptr;
  auto f = std::make_shared<TForce>();
  f->Physics = engine;
  f->x = x, f->y = y;
  f->radius = radius;
  f->strength = strength;
  f->life = life;
  f->constant = constant;
  // The birth time comes from the engine's clock, the same one Update compares against.
  f->birth = engine->Now();
  engine->forceList_.AddLast(f);
  return f;
}

void TForce::Update() {
  if (constant) return;
  const int now = Physics ? Physics->Now() : Services().Now();
  // The sum is taken in 64 bits so that a long life cannot overflow. With birth 1000 and life 500,
  // the field dies once now passes 1500.
  if ((int64_t)birth + life < (int64_t)now) death = 1;
}

void TForce::Force(int px, int py, float& fx, float& fy, int underwater) const {
  const float dx = (float)px - (float)x, dy = (float)py - (float)y;
  const float c = std::sqrt(dx * dx + dy * dy);
  // Points on or beyond the radius get nothing, and so does any point when the radius is NaN.
  if (!(c < radius)) return;
  // The direction, taken from the field's centre toward the point, is truncated to a whole number
  // before Cos and Sin are applied.
  const float a = (float)PhysTrunc(ATan2(dy, dx));
  // The push grows linearly from zero at the centre: at distance 50 with radius 100 it is half the
  // strength, and a quarter under water.
  float e = c / radius;
  if (underwater) e *= 0.5f;
  fx += Cos(a) * strength * e;
  fy += Sin(a) * strength * e;
}

}  // namespace velmora
