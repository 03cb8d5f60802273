// The engine step: integration, constraint relaxation, collisions, forces
// and group bounds, plus the engine's list bookkeeping.
#include "physics/phys_engine.h"

#include "core/numeric.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

#include "platform/mathx.h"
#include "platform/services.h"

namespace velmora {

// Debug hook for the engine. It stays empty unless something installs it, and while it is empty
// PhysDebugLog drops its text.
std::function<void(const std::string&)> G_PhysDebugLog;

void PhysDebugLog(const std::string& text) {
  if (G_PhysDebugLog) G_PhysDebugLog(text);
}

// Position-to-integer conversions in this file go through here: force sample points, group centres
// and dust points.
int PhysTrunc(float v) { return SaturatingTrunc(v); }

// ---------------------------------------------------------------------------
// Engine life

TPhysEngine::TPhysEngine() = default;

// Detaches every object, forces included, so none is left with a Physics pointer to a destroyed
// engine.
TPhysEngine::~TPhysEngine() { Del(); }

// An installed Clock takes precedence over service time. The parasite-contact timers read their
// timestamps from here.
int TPhysEngine::Now() const {
  if (Clock) return Clock();
  return Services().Now();
}

namespace {

// Detaches every object of a list from the engine and empties the list.
template <class T, class Fn>
void Detach(TList<T>& list, Fn fn) {
  for (auto it = list.begin(); it.Valid(); it.Next()) fn(it.Value().get());
  list.Clear();
}

}  // namespace

// ClearWorld keeps the force list. Only Del detaches and drops the forces as well.
void TPhysEngine::Del() {
  ClearWorld();
  Detach(forceList_, [](TForce* f) { f->Physics = nullptr; });
}

// Resets the tunables to their defaults. It then detaches constraints, groups, particles and
// statics, clearing their inWorld_ flag and Physics pointer.
void TPhysEngine::ClearWorld() {
  GRAVITY = 100.0f;
  ITERATIONS = 1;
  TIMESTEP = 0.05f;
  STOPLIMIT = 0.05f;
  SLEEPMODE = 0;
  COLSTOPLIMIT = 0.1f;
  Detach(constraintList_, [](TPhysEngine_Constraint* c) {
    c->inWorld_ = false;
    c->Physics = nullptr;
  });
  Detach(groupList_, [](TPhysEngine_Group* g) {
    g->inWorld_ = false;
    g->ClearContacts();
    g->Physics = nullptr;
  });
  Detach(particleList_, [](TPhysEngine_Particle* p) {
    p->inWorld_ = false;
    p->Physics = nullptr;
  });
  Detach(staticList_, [](TPhysEngine_Static* s) {
    s->inWorld_ = false;
    s->Physics = nullptr;
  });
  // The walk caches are emptied directly, so no compaction is pending and every dirty flag can be
  // reset below.
  particles_.clear();
  constraints_.clear();
  groups_.clear();
  statics_.clear();
  pairs_.clear();
  liveConstraints_ = 0;
  constraintsHoles_ = particlesDirty_ = groupsDirty_ = staticsDirty_ = false;
  staticGridOn_ = false;
}

// ---------------------------------------------------------------------------
// Walk caches

namespace {

template <class T>
void DropRemoved(std::vector<std::shared_ptr<T>>& v) {
  // The survivors keep their relative order, which AddConstraintSorted relies on, because the
  // constraint cache must mirror list order.
  v.erase(std::remove_if(v.begin(), v.end(), [](const std::shared_ptr<T>& o) { return !o->InWorld(); }),
          v.end());
}

}  // namespace

// Does nothing unless ForgetConstraint has flagged a hole since the last compaction.
void TPhysEngine::CompactConstraints() {
  if (!constraintsHoles_) return;
  DropRemoved(constraints_);
  constraintsHoles_ = false;
}

void TPhysEngine::SyncCaches() {
  // Never during a step: the walks stand on these vectors. Removals are
  // flagged and skipped until the step is over.
  if (inStep_) return;
  // Inside Update the phases' own SyncCaches calls return at once. Only the call before inStep_ is
  // set actually compacts.
  if (particlesDirty_) DropRemoved(particles_), particlesDirty_ = false;
  if (groupsDirty_) DropRemoved(groups_), groupsDirty_ = false;
  if (staticsDirty_) DropRemoved(statics_), staticsDirty_ = false;
  CompactConstraints();
}

// With the broad phase on, the answer comes from the pair set. Otherwise a linear scan matches
// either order of ends and skips removed constraints.
bool TPhysEngine::ConstraintExists(const TPhysEngine_Particle* a, const TPhysEngine_Particle* b) const {
  if (UseBroadPhase) return pairs_.count(PairKey(a, b)) != 0;
  for (const auto& c : constraints_) {
    if (!c->inWorld_) continue;
    if ((c->p1.get() == a && c->p2.get() == b) || (c->p1.get() == b && c->p2.get() == a)) return true;
  }
  return false;
}

void TPhysEngine::AddConstraintSorted(const TPhysConstraintRef& c) {
  // Compacts first, so constraints_ holds only list elements in list order before the insert
  // position is searched.
  SyncCaches();
  size_t i = 0;
  while (i < constraints_.size() && (!constraints_[i]->inWorld_ || !(constraints_[i]->length < c->length))) ++i;
  // The cache holds the list's elements in list order, so its successor is
  // the list's too.
  c->link_ = i < constraints_.size() ? constraintList_.InsertBeforeLink(constraints_[i]->link_.lock(), c)
                                     : constraintList_.AddLast(c);
  // Inserting into the cache at the same index keeps the cache a mirror of the list.
  constraints_.insert(constraints_.begin() + (long)i, c);
  pairs_.insert(PairKey(c->p1.get(), c->p2.get()));
  ++liveConstraints_;
}

// Unlinks the constraint from the list and the pair set but leaves its cache entry, which is
// flagged and dropped at the next compaction. The live count never goes below zero.
void TPhysEngine::ForgetConstraint(TPhysEngine_Constraint* c) {
  if (c->p1 && c->p2) pairs_.erase(PairKey(c->p1.get(), c->p2.get()));
  constraintList_.RemoveLink(c->link_.lock());
  constraintsHoles_ = true;
  if (liveConstraints_) --liveConstraints_;
}

// ---------------------------------------------------------------------------
// The step

void TPhysEngine::Update(float dt) {
  auto t0 = std::chrono::steady_clock::now();
  // Compaction has to happen before inStep_ is set, because every SyncCaches call made during the
  // step returns without doing anything.
  SyncCaches();
  inStep_ = true;
  // The grid is built before Verlet because particle moves during the step consult it when
  // staticGridOn_ and inStep_ are both set.
  BuildStaticGrid();
  Verlet(dt);
  SatisfyConstraints(dt);
  ParticleCollisions();
  UpdateForces();
  UpdateBounds();
  inStep_ = false;
  // Outside a step, moves scan every static without the grid.
  staticGridOn_ = false;
  float ms = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // Exponential average with weight 0.1 for the newest sample. Example: an old value of 10 ms and
  // a new 20 ms give (90 + 20) * 0.1 = 11.
  PHYSICSTIME = (PHYSICSTIME * 9 + ms) * 0.1f;
  TimeStepOld = TIMESTEP;
}

void TPhysEngine::Verlet(float dt) {
  SyncCaches();
  // Accelerations are scaled by TIMESTEP squared.
  const float k0 = TIMESTEP * TIMESTEP;
  std::vector<TForce*> forces;
  // The force list is copied to raw pointers once per step, so each particle sees the same set of
  // forces.
  for (auto it = forceList_.begin(); it.Valid(); it.Next()) forces.push_back(it.Value().get());
  // Indexed walks: a hook may add objects while they run.
  for (size_t i = 0; i < particles_.size(); ++i) {
    TPhysEngine_Particle* p = particles_[i].get();
    if (!p->inWorld_) continue;
    // The start position is captured first. The lines after the do block store it as the previous
    // position even when a break skipped integration.
    const float x0 = p->x, y0 = p->y;
    // The do/while(false) lets each early break skip straight to the previous-position
    // bookkeeping.
    do {
      // In sleep mode, a particle outside the box of half-extents RANGEWIDTH and RANGEHEIGHT
      // around the range centre goes inactive and is not integrated.
      if (SLEEPMODE != 0 && (std::fabs(x0 - (float)RANGECENTERX) > (float)RANGEWIDTH ||
                             std::fabs(y0 - (float)RANGECENTERY) > (float)RANGEHEIGHT)) {
        p->inactive = 1;
        break;
      }
      // The Verlet velocity is the current position minus the previous one.
      float vx = x0 - p->ox, vy = y0 - p->oy;
      // After a collision, velocity is damped by the average of particle and contact friction, and
      // components below COLSTOPLIMIT snap to zero. Example: friction 0.9 and contact friction 0.1
      // give f = 0.5, so vx = 2 becomes 1.
      if (p->col_occured) {
        const float c = p->col_friction;
        p->col_friction = 0;
        p->col_occured = 0;
        const float f = (p->friction + c) * 0.5f;
        vx = (vx > -COLSTOPLIMIT && vx < COLSTOPLIMIT) ? 0.0f : vx * f;
        vy = (vy > -COLSTOPLIMIT && vy < COLSTOPLIMIT) ? 0.0f : vy * f;
      } else {
        // Without a collision, components are only snapped to zero below STOPLIMIT; there is no
        // damping.
        if (vx > -STOPLIMIT && vx < STOPLIMIT) vx = 0;
        if (vy > -STOPLIMIT && vy < STOPLIMIT) vy = 0;
      }
      // Only in sleep mode does a particle at a standstill go inactive. Otherwise it stays active
      // with zero velocity.
      if (vx == 0 && vy == 0 && SLEEPMODE != 0) {
        p->inactive = 1;
        break;
      }
      p->inactive = 0;
      // Massless and static particles are marked active but not moved.
      if (p->mass <= 0 || p->static_) break;
      float fx = 0, fy = 0;
      const int ix = PhysTrunc(x0), iy = PhysTrunc(y0);
      for (TForce* f : forces) f->Force(ix, iy, fx, fy, p->underwater);
      // Gravity is scaled by k as well, so it is divided by mass. Example: TIMESTEP 0.05, GRAVITY
      // 100 and mass 1 add 0.25 to vy per step; mass 2 adds 0.125.
      const float k = k0 / p->mass;
      p->Move(vx + fx * k + GRAVITYX * k, vy + fy * k + GRAVITY * k + GRAVITYY * k);
    } while (false);
    p->ox = x0;
    p->oy = y0;
  }
}

void TPhysEngine::SatisfyConstraints(float dt) {
  SyncCaches();
  // Corrections build up in tx and ty and are applied only after all passes. Each constraint
  // therefore measures positions plus the corrections pending so far.
  for (int pass = 0; pass < (int)ITERATIONS; ++pass) {
    // Indexed walk: a removed constraint stays in the cache (flagged) until
    // the next compaction, so the walk goes on with its successor.
    for (size_t i = 0; i < constraints_.size(); ++i) {
      TPhysEngine_Constraint* c = constraints_[i].get();
      if (!c->inWorld_) continue;
      TPhysEngine_Particle* p1 = c->p1.get();
      TPhysEngine_Particle* p2 = c->p2.get();
      if (!p1 || !p2) continue;
      if (p1->inactive && p2->inactive) continue;
      const float dx = (p2->x + p2->tx) - (p1->x + p1->tx);
      const float dy = (p2->y + p2->ty) - (p1->y + p1->ty);
      const float d = std::sqrt(dx * dx + dy * dy);
      // The weights are negated masses, so the heavier end takes the larger share. Example: masses
      // 3 and 1, length 10, distance 12 and stiffness 1 give A = -1/24; the mass-3 end moves 1.5
      // and the other end 0.5.
      const float w1 = -p1->mass, w2 = -p2->mass;
      // Coincident ends give no direction, and dividing by d would fail, so the constraint is
      // skipped.
      if (d == 0) continue;
      // Stretching to 1.6 times the rest length frees the breakable static ends.
      if (d >= 1.6f * c->length) {
        if (p1->static_ && p1->breakable) p1->static_ = 0;
        if (p2->static_ && p2->breakable) p2->static_ = 0;
      }
      bool apply = c->ctype == PULLPUSH || (c->ctype == PULL && d > c->length) ||
                   (c->ctype == PUSH && d < c->length);
      // Two weightless ends have no share of the correction to take.
      if (apply && w1 + w2 != 0) {
        const float A = (d - c->length) / (d * (w1 + w2)) * c->stiffness;
        p1->tx += dx * w1 * A;
        p1->ty += dy * w1 * A;
        p2->tx -= dx * w2 * A;
        p2->ty -= dy * w2 * A;
      }
      // A temporary constraint stretched more than 4.5 past its length removes itself. The indexed
      // walk tolerates this because the entry stays in the cache, flagged, until compaction.
      if (c->temporary && d - c->length > 4.5f) c->Remove();
    }
  }
  for (size_t i = 0; i < particles_.size(); ++i) {
    TPhysEngine_Particle* p = particles_[i].get();
    if (!p->inWorld_) continue;
    // Static particles discard their accumulated corrections, but the accumulators are still reset
    // for the next step.
    if (p->static_) p->tx = p->ty = 0;
    p->Move(p->tx, p->ty);
    p->tx = p->ty = 0;
  }
}

// Pushes two overlapping particles apart to exactly R, split by mass weight. A static partner's
// share goes to the other particle, doubled. Example: masses 1 and 1, R = 10 and d = 8 move each
// by 1. If s is static, p moves 2.
void TPhysEngine::Resolve(TPhysEngine_Particle* s, TPhysEngine_Particle* p, float dx, float dy, float d) {
  const float ws = -s->mass, wp = -p->mass;
  const float R = s->radius + p->radius;
  if (ws + wp == 0) return;  // two weightless particles: nothing can move
  const float k = (d - R) / (d * (ws + wp));
  if (!s->static_) s->Move(dx * ws * k, dy * ws * k);
  if (!p->static_) p->Move(-dx * wp * k, -dy * wp * k);
  if (s->static_) p->Move(-dx * wp * k * 2, -dy * wp * k * 2);
  if (p->static_) s->Move(dx * ws * k * 2, dy * ws * k * 2);
}

void TPhysEngine::CollideGroupPair(TPhysEngine_Group* G, TPhysEngine_Group* H, int now) {
  // Going through int64 keeps the difference of two integer centres from overflowing before it is
  // converted to float.
  const float cdx = (float)((int64_t)H->centerx - (int64_t)G->centerx);
  const float cdy = (float)((int64_t)H->centery - (int64_t)G->centery);
  // The negated comparison also rejects a NaN distance.
  if (!(std::sqrt(cdx * cdx + cdy * cdy) < G->radius + H->radius)) return;
  int touch = 0;
  for (TPhysEngine_Particle* s = G->frstp.get(); s; s = s->nxt.get()) {
    const float sx = s->x, sy = s->y, sox = s->ox, soy = s->oy;
    for (TPhysEngine_Particle* p = H->frstp.get(); p; p = p->nxt.get()) {
      if (s->inactive && p->inactive) continue;
      const float dx = p->x - sx, dy = p->y - sy;
      const float d2 = dx * dx + dy * dy;
      const float rr = s->radius + p->radius;
      // Clearly out of reach of every rule below (touch, overlap, glue
      // band): skip the square root. The margin keeps this exact.
      const float reach = std::max(rr * 1.7f, rr + 3) * 1.001f + 0.001f;
      if (d2 > reach * reach) continue;
      const float d = std::sqrt(d2);
      // A touch is counted up to 1.7 times the summed radii, wider than the overlap band, so near
      // contacts still fill the contact lists.
      if (d != 0 && d < rr * 1.7f) touch = 1;
      if (d != 0 && d < rr) {
        // Overlap between two released, classed groups clears both fall flags.
        if (G->class_ != phys_class::NONE && H->class_ != phys_class::NONE && (G->fall || H->fall) &&
            G->Released && H->Released)
          G->fall = H->fall = 0;
        Resolve(s, p, dx, dy, d);
      } else if (d != 0 && std::fabs(d - rr) <= 3 && s->sticky && p->sticky) {
        auto c = TPhysEngine_Constraint::Create(G->shared_from_this(), s->shared_from_this(),
                                                p->shared_from_this(), this);
        if (c) c->temporary = 1;
      }
    }
    // The previous position of s is restored to its value from before its contacts, whatever the
    // pushes inside did to it.
    s->ox = sox;
    s->oy = soy;
  }
  if (!touch) return;
  using namespace phys_class;
  // Only G is promoted from FIRST_LANDING. H is promoted when it is visited as G.
  if (G->class_ == FIRST_LANDING) G->class_ = LANDED;
  auto gref = G->shared_from_this();
  auto href = H->shared_from_this();
  if (G->class_ != NONE && H->class_ != NONE) {
    // ActiveStartTime is stamped only on the first classed contact, while it is still zero.
    if (G->Active && G->ActiveStartTime == 0) G->ActiveStartTime = now;
    if (H->Active && H->ActiveStartTime == 0) H->ActiveStartTime = now;
    G->CollideList3.AddLast(href);
    H->CollideList3.AddLast(gref);
  }
  if (G->class_ != NONE && G->class_ == H->class_ && G->Released && H->Released) {
    G->CollideList.AddLast(href);
    H->CollideList.AddLast(gref);
  }
  // Only G records bonus partners, so a bonus group's own lists do not name its collectors.
  if (G->class_ != NONE && H->class_ == BONUS) G->CollideListBonus.AddLast(href);
  int b = ON_BOARD_NONE;  // the parasite state this contact gives
  if (H->class_ == BOSS && H->boss_class == BOSS_BROWNIE) b = ON_BOARD_BROWNIE;
  else if (H->class_ == PARASITE || H->class_ == BOSS) b = ON_BOARD_TOUCHED;
  if (G->class_ != NONE && b != ON_BOARD_NONE) {
    G->CollideList2.AddLast(href);
    // While G is already on board, the elapsed time is accumulated and a brownie contact overrides
    // a plain touch, never the reverse. Example: last update at 1000 and now at 1040 add 40.
    if (G->ParaziteOnBoard != ON_BOARD_NONE) {
      if (b == ON_BOARD_BROWNIE) G->ParaziteOnBoard = ON_BOARD_BROWNIE;
      if (G->ParaziteUpdTime != 0) G->ParaziteOnBoardTime += now - G->ParaziteUpdTime;
      G->ParaziteUpdTime = now;
    } else {
      // A first parasite contact restarts the on-board timer at zero.
      G->ParaziteOnBoardTime = 0;
      G->ParaziteOnBoard = b;
      G->ParaziteUpdTime = now;
    }
  }
}

void TPhysEngine::ParticleCollisions() {
  SyncCaches();
  // Read once per step, so every contact in the step shares one timestamp.
  const int now = Now();
  // The contact lists hold the contacts of the latest step only: the engine
  // empties them here, so they never grow while nobody reads them.
  for (const auto& g : groups_) g->ClearContacts();
  // The group grid is used only with the broad phase on and at least 8 groups.
  const bool grid = UseBroadPhase && groups_.size() >= 8;
  if (grid) BuildGroupGrid();
  for (size_t gi = 0; gi < groups_.size(); ++gi) {
    TPhysEngine_Group* G = groups_[gi].get();
    if (G->docollisions == 0 || !G->inWorld_) continue;
    // Pairs within the group are visited once each, since p starts after s.
    if (G->selfcollision) {
      for (TPhysEngine_Particle* s = G->frstp.get(); s; s = s->nxt.get()) {
        const float sx = s->x, sy = s->y, sox = s->ox, soy = s->oy;
        for (TPhysEngine_Particle* p = s->nxt.get(); p; p = p->nxt.get()) {
          if (s->inactive && p->inactive) continue;
          const float dx = p->x - sx, dy = p->y - sy;
          const float d = std::sqrt(dx * dx + dy * dy);
          if (d != 0 && d < s->radius + p->radius) Resolve(s, p, dx, dy, d);
        }
        s->ox = sox;
        s->oy = soy;
      }
    }
    if (grid) {
      // Candidates from the grid, visited in list order.
      candScratch_.clear();
      // A per-group stamp removes duplicate grid candidates without clearing ggMark_ each time.
      // The array is cleared only when the stamp wraps to 0.
      ++ggStamp_;
      if (ggStamp_ == 0) {
        std::fill(ggMark_.begin(), ggMark_.end(), 0);
        ggStamp_ = 1;
      }
      auto add = [&](int idx) {
        if (ggMark_[idx] != ggStamp_) {
          ggMark_[idx] = ggStamp_;
          candScratch_.push_back(idx);
        }
      };
      const float r = G->radius;
      const float cx = (float)G->centerx, cy = (float)G->centery;
      // Only a finite, bounded circle is queried in the grid. Any other circle falls back to
      // trying every group.
      if (std::isfinite(r) && r >= 0 && r <= 1e6f && std::fabs(cx) <= 1e6f && std::fabs(cy) <= 1e6f &&
          groupGrid_.w > 0) {
        groupGrid_.ForEachNear(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, add);
      } else {
        for (size_t hi = 0; hi < groups_.size(); ++hi) add((int)hi);
      }
      // Sorting by index visits partners in list order, matching the non-grid branch.
      std::sort(candScratch_.begin(), candScratch_.end());
      for (int hi : candScratch_) {
        TPhysEngine_Group* H = groups_[hi].get();
        // G needs only a non-zero docollisions, but a partner H must have exactly 1.
        if (H == G || H->docollisions != 1 || !H->inWorld_) continue;
        CollideGroupPair(G, H, now);
      }
    } else {
      for (size_t hi = 0; hi < groups_.size(); ++hi) {
        TPhysEngine_Group* H = groups_[hi].get();
        if (H == G || H->docollisions != 1 || !H->inWorld_) continue;
        CollideGroupPair(G, H, now);
      }
    }
  }
}

void TPhysEngine::UpdateForces() {
  // Every force is updated first, and forces flagged with death are removed in a second pass.
  forceList_.ForEach([](const TForceRef& f) { f->Update(); });
  forceList_.ForEach([this](const TForceRef& f) {
    if (f->death) forceList_.Remove(f);
  });
}

// Each group's bounds come from the box around its particles' circles. Groups without particles
// keep their old values.
void TPhysEngine::UpdateBounds() {
  for (const auto& ref : groups_) {
    TPhysEngine_Group* g = ref.get();
    TPhysEngine_Particle* p = g->frstp.get();
    if (!p) continue;
    float minx = p->x - p->radius, maxx = p->x + p->radius;
    float miny = p->y - p->radius, maxy = p->y + p->radius;
    for (p = p->nxt.get(); p; p = p->nxt.get()) {
      minx = std::min(minx, p->x - p->radius);
      maxx = std::max(maxx, p->x + p->radius);
      miny = std::min(miny, p->y - p->radius);
      maxy = std::max(maxy, p->y + p->radius);
    }
    g->centerx = PhysTrunc((minx + maxx) * 0.5f);
    g->centery = PhysTrunc((miny + maxy) * 0.5f);
    const float w = maxx - minx, h = maxy - miny;
    // Example: a box spanning x 0..30 and y 0..40 gives centre (15, 20) and radius 25. Here the up
    // extent, 20, does not raise it.
    g->radius = std::sqrt(w * w + h * h) * 0.5f;
    const float up = (float)g->centery - miny;
    if (up > g->radius) g->radius = up;
  }
}

// ---------------------------------------------------------------------------
// Broad phase

namespace {

// Cell number of a coordinate already taken relative to the grid's origin
// and divided by the cell size; far values saturate instead of overflowing.
int CellIndex(float v) {
  // NaN and values at or below -1e9 map to -1e9, and values above 1e9 map to 1e9. Range then
  // clamps the result to the grid.
  const float f = std::floor(v);
  if (!(f > -1e9f)) return -1000000000;
  if (f > 1e9f) return 1000000000;
  return (int)f;
}

}  // namespace

void TPhysEngine::Grid::Clear() {
  cells.clear();
  big.clear();
  w = h = 0;
}

// The cell size doubles until the cell count fits maxCells. Example: a 100000-wide square at size
// 64 needs 1563² cells, and the size grows to 512 for 196² = 38416 within 1 << 16.
void TPhysEngine::Grid::Span(float minx, float miny, float maxx, float maxy, float size, int64_t maxCells) {
  cell = size;
  for (;;) {
    w = (int)((maxx - minx) / cell) + 1;
    h = (int)((maxy - miny) / cell) + 1;
    if ((int64_t)w * h <= maxCells) break;
    cell *= 2;
  }
  x0 = minx;
  y0 = miny;
  cells.assign((size_t)w * h, {});
}

void TPhysEngine::Grid::Range(float minx, float miny, float maxx, float maxy, int& cx0, int& cy0, int& cx1,
                              int& cy1) const {
  // Boxes partly outside the grid are clipped to its edge cells.
  cx0 = std::max(0, CellIndex((minx - x0) / cell));
  cx1 = std::min(w - 1, CellIndex((maxx - x0) / cell));
  cy0 = std::max(0, CellIndex((miny - y0) / cell));
  cy1 = std::min(h - 1, CellIndex((maxy - y0) / cell));
}

void TPhysEngine::Grid::Insert(int i, float minx, float miny, float maxx, float maxy, int64_t maxSpan) {
  int cx0, cy0, cx1, cy1;
  Range(minx, miny, maxx, maxy, cx0, cy0, cx1, cy1);
  // A box covering more than maxSpan cells goes into the big list instead of being copied into
  // many cells.
  if ((int64_t)(cx1 - cx0 + 1) * (cy1 - cy0 + 1) > maxSpan) {
    big.push_back(i);
    return;
  }
  for (int yy = cy0; yy <= cy1; ++yy)
    for (int xx = cx0; xx <= cx1; ++xx) cells[(size_t)yy * w + xx].push_back(i);
}

void TPhysEngine::BuildGroupGrid() {
  groupGrid_.Clear();
  // ggMark_ only grows, so stamps stay valid for every group index.
  if (ggMark_.size() < groups_.size()) ggMark_.resize(groups_.size(), 0);
  // Bounds and a cell size from the circles of the passive partners.
  float minx = 0, maxx = 0, miny = 0, maxy = 0, sumr = 0;
  int count = 0;
  auto usable = [](const TPhysEngine_Group* g) {
    const float r = g->radius;
    return std::isfinite(r) && r >= 0 && r <= 1e6f && std::abs(g->centerx) <= 1000000 &&
           std::abs(g->centery) <= 1000000;
  };
  for (const auto& ref : groups_) {
    const TPhysEngine_Group* g = ref.get();
    if (g->docollisions != 1 || !usable(g)) continue;
    const float cx = (float)g->centerx, cy = (float)g->centery, r = g->radius + 1;
    if (count == 0) minx = cx - r, maxx = cx + r, miny = cy - r, maxy = cy + r;
    minx = std::min(minx, cx - r), maxx = std::max(maxx, cx + r);
    miny = std::min(miny, cy - r), maxy = std::max(maxy, cy + r);
    sumr += g->radius;
    ++count;
  }
  // If no group has a usable circle, every partner goes into the big list.
  if (count == 0) {
    for (size_t i = 0; i < groups_.size(); ++i)
      if (groups_[i]->docollisions == 1) groupGrid_.big.push_back((int)i);
    return;
  }
  // The cell size is twice the mean radius, clamped to 16..4096, with at most 1 << 18 cells and at
  // most 64 cells per group.
  groupGrid_.Span(minx, miny, maxx, maxy, std::clamp(2.0f * sumr / (float)count, 16.0f, 4096.0f), 1 << 18);
  for (size_t i = 0; i < groups_.size(); ++i) {
    const TPhysEngine_Group* g = groups_[i].get();
    if (g->docollisions != 1) continue;
    if (!usable(g)) {
      groupGrid_.big.push_back((int)i);
      continue;
    }
    const float cx = (float)g->centerx, cy = (float)g->centery, r = g->radius + 1;
    groupGrid_.Insert((int)i, cx - r, cy - r, cx + r, cy + r, 64);
  }
}

void TPhysEngine::BuildStaticGrid() {
  staticGridOn_ = false;
  staticGrid_.Clear();
  // The grid is skipped below 16 statics. MoveParticle then scans every static.
  if (!UseBroadPhase || statics_.size() < 16) return;
  auto usable = [](const TPhysEngine_Static* s) {
    return std::isfinite(s->minx) && std::isfinite(s->maxx) && std::isfinite(s->miny) &&
           std::isfinite(s->maxy) && std::fabs(s->minx) <= 1e6f && std::fabs(s->maxx) <= 1e6f &&
           std::fabs(s->miny) <= 1e6f && std::fabs(s->maxy) <= 1e6f && s->minx <= s->maxx &&
           s->miny <= s->maxy;
  };
  float minx = 0, maxx = 0, miny = 0, maxy = 0;
  int count = 0;
  for (const auto& ref : statics_) {
    const TPhysEngine_Static* s = ref.get();
    if (!usable(s)) continue;
    if (count == 0) minx = s->minx, maxx = s->maxx, miny = s->miny, maxy = s->maxy;
    minx = std::min(minx, s->minx), maxx = std::max(maxx, s->maxx);
    miny = std::min(miny, s->miny), maxy = std::max(maxy, s->maxy);
    ++count;
  }
  // If no static is usable, the span collapses to one cell and every static goes into the big
  // list.
  staticGrid_.Span(minx, miny, maxx, maxy, 64, 1 << 16);
  for (size_t i = 0; i < statics_.size(); ++i) {
    const TPhysEngine_Static* s = statics_[i].get();
    if (!usable(s)) staticGrid_.big.push_back((int)i);
    else staticGrid_.Insert((int)i, s->minx, s->miny, s->maxx, s->maxy, 256);
  }
  staticGridOn_ = true;
}

// Statics whose box a particle at (x, y) with radius r can touch, in list
// order. The query box is one pixel wider than the exact test needs.
void TPhysEngine::QueryStatics(float x, float y, float r, std::vector<int>& out) const {
  out.clear();
  const float rr = std::fabs(r) + 1;
  staticGrid_.ForEachNear(x - rr, y - rr, x + rr, y + rr, [&out](int i) { out.push_back(i); });
  // A static can sit in several cells, so sorting and removing duplicates yields each index once
  // in ascending, list order.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

// One static against a particle during a sub-step of Move; true when the
// particle was pushed out.
bool TPhysEngine::CollideStatic(TPhysEngine_Particle* p, TPhysEngine_Static* st, int n) {
  const float r = p->radius;
  // A quick rejection against the static's box widened by the particle radius.
  if (!(st->minx - r < p->x && p->x < st->maxx + r && st->miny - r < p->y && p->y < st->maxy + r))
    return false;
  const float ddx = st->x2 - st->x1, ddy = st->y2 - st->y1;
  // t is the projection left unnormalised, compared against len2. Example: segment (0,0)-(10,0)
  // and particle (4,3) give t = 40 and a closest point of (4,0).
  const float t = (p->x - st->x1) * ddx + (p->y - st->y1) * ddy;
  const float len2 = ddx * ddx + ddy * ddy;
  float cx, cy;
  if (t <= 0) {
    cx = st->x1, cy = st->y1;
  } else if (t >= len2) {
    cx = st->x2, cy = st->y2;
  } else {
    cx = st->x1 + ddx * t / len2;
    cy = st->y1 + ddy * t / len2;
  }
  const float ex = cx - p->x, ey = cy - p->y;
  const float D = std::sqrt(ex * ex + ey * ey);
  const float R = r + st->radius;
  if (!(D < R) || !std::isfinite(R)) return false;
  // Continuing the example: D = 3 with r = 2 and a static radius of 2 gives R = 4 and q = -1/3, so
  // the particle moves to (4,4).
  const float q = (D - R) / D;
  const float nxp = p->x + ex * q, nyp = p->y + ey * q;
  if (D != 0 && std::isfinite(nxp) && std::isfinite(nyp)) {
    // q < -2 means D < R/3. A path static penetrated that deeply is marked blocked.
    if (q < -2 && st->path != 0) st->blocked = 1;
    // The previous position becomes the pre-push position.
    p->ox = p->x;
    p->oy = p->y;
    p->x = nxp;
    p->y = nyp;
  } else {
    // The centre lies on the segment (or so close that the push has no
    // usable direction): push out by R along the segment's normal, on the
    // side of the old position (upwards when that is on the segment too).
    float nx, ny;
    const float len = std::sqrt(len2);
    const float sx = p->ox - cx, sy = p->oy - cy;
    if (len > 0 && std::isfinite(len)) {
      nx = -ddy / len, ny = ddx / len;
      float side = sx * nx + sy * ny;
      if (side < 0 || (side == 0 && (ny > 0 || (ny == 0 && nx > 0)))) nx = -nx, ny = -ny;
    } else {
      const float sl = std::sqrt(sx * sx + sy * sy);
      if (sl > 0 && std::isfinite(sl)) nx = sx / sl, ny = sy / sl;
      else nx = 0, ny = -1;
    }
    if (st->path != 0) st->blocked = 1;
    p->ox = p->x;
    p->oy = p->y;
    p->x = cx + nx * R;
    p->y = cy + ny * R;
  }
  p->col_occured = 1;
  // Dust is reported only when the move was split into more than one sub-step.
  if (p->dusty && n > 1 && OnDust) OnDust(PhysTrunc(p->x), PhysTrunc(p->y));
  // A running average, so later contacts in the same step weigh more.
  p->col_friction = (p->col_friction + st->friction) * 0.5f;
  if (st->Parazite) {
    auto g = p->grp.lock();
    if (g && g->class_ != phys_class::NONE) {
      const int now = Now();
      // The static acts like a parasite contact, setting the group's on-board state to static and
      // accumulating time as in CollideGroupPair.
      if (g->ParaziteOnBoard != phys_class::ON_BOARD_NONE) g->ParaziteOnBoardTime += now - g->ParaziteUpdTime;
      else g->ParaziteOnBoardTime = 0;
      g->ParaziteOnBoard = phys_class::ON_BOARD_STATIC;
      g->ParaziteUpdTime = now;
    }
  }
  return true;
}

void TPhysEngine::MoveParticle(TPhysEngine_Particle* p, float dx, float dy) {
  const float L = std::sqrt(dx * dx + dy * dy);
  // Nothing to do for no move, and nothing sane for an endless one.
  if (!(L > 0) || !std::isfinite(L)) return;
  const float r = p->radius;
  // Sub-steps are no longer than the radius. Example: a move of 25 with r = 10 takes 3 steps of
  // about 8.33.
  const float q = (r > 0) ? std::ceil(L / r) : std::ceil(L);
  int n = (q >= 1e6f) ? 1000000 : (int)q;
  if (n == 0) return;
  const float sx = (dx == 0) ? 0.0f : dx / (float)n;
  const float sy = (dy == 0) ? 0.0f : dy / (float)n;
  // A move longer than 15 marks the owning group as falling.
  if (L > 15) {
    if (auto g = p->grp.lock()) g->fall = 1;
  }
  if (n > 50) n = 50;
  // The grid is consulted only inside a step, because it is built at the step's start and switched
  // off at its end.
  const bool grid = staticGridOn_ && inStep_;
  for (int i = 0; i < n; ++i) {
    p->x += sx;
    p->y += sy;
    if (grid && std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(r)) {
      QueryStatics(p->x, p->y, r, staticScratch_);
      std::vector<int> cand;
      cand.swap(staticScratch_);
      size_t k = 0;
      while (k < cand.size()) {
        const int idx = cand[k++];
        if (CollideStatic(p, statics_[idx].get(), n)) {
          // The push may bring other statics within reach: ask again and go
          // on with those after this one.
          QueryStatics(p->x, p->y, r, cand);
          // Candidates up to and including the one that just pushed are dropped. The walk restarts
          // on the rest of the fresh query.
          cand.erase(cand.begin(), std::upper_bound(cand.begin(), cand.end(), idx));
          k = 0;
        }
      }
      // Swapping the vector back keeps its capacity for the next sub-step.
      staticScratch_.swap(cand);
    } else {
      // Without the grid, each static is tested once per sub-step in list order, with no re-query
      // after a push.
      for (const auto& st : statics_) CollideStatic(p, st.get(), n);
    }
  }
}

}  // namespace velmora
