// The particle engine: hand-computed steps and the rules of the step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <type_traits>

#include "physics/phys_engine.h"

using namespace velmora;

namespace {

struct World {
  TPhysEngine e;
  int now = 1000;
  World() { e.Clock = [this] { return now; }; }
  TPhysGroupRef Group() { return TPhysEngine_Group::Create(&e); }
  TPhysParticleRef Particle(const TPhysGroupRef& g, float x, float y, float r = 8) {
    auto p = TPhysEngine_Particle::Create(g, x, y, &e);
    p->radius = r;
    return p;
  }
};

}  // namespace

TEST(Engine, FreeFallByHand) {
  // y(n) = g k n (n + 1) / 2 while every speed stays above the stop limit;
  // below it each step starts from rest.
  struct Case {
    float gravity;
    float expected[4];
  } cases[] = {
      {100.0f, {0.25f, 0.75f, 1.5f, 2.5f}},
      {1.0f, {0.0025f, 0.005f, 0.0075f, 0.01f}},  // 0.0025 per step is under STOPLIMIT 0.1
  };
  for (const auto& c : cases) {
    World w;
    w.e.GRAVITY = c.gravity;
    auto p = w.Particle(w.Group(), 100, 0);
    for (int i = 0; i < 4; ++i) {
      w.e.Update(1);
      EXPECT_FLOAT_EQ(p->y, c.expected[i]) << "gravity " << c.gravity << " step " << i + 1;
      EXPECT_EQ(p->x, 100.0f);
    }
  }
}

TEST(Engine, ParticleRestsOnStatic) {
  World w;
  w.e.ClearWorld();  // the limits every game engine runs with
  auto floor = TPhysEngine_Static::Create(0, 100, 200, 100, 1.0f, 1.0f, 1, &w.e);
  auto p = w.Particle(w.Group(), 100, 91);  // touching distance r + static radius = 9
  w.e.Update(1);
  // Moved 0.25 into the floor and pushed straight back out to distance 9.
  EXPECT_NEAR(p->y, 91.0f, 1e-4);
  EXPECT_EQ(p->col_occured, 1);
  EXPECT_FLOAT_EQ(p->col_friction, 0.5f);
  for (int i = 0; i < 500; ++i) w.e.Update(1);
  EXPECT_NEAR(p->y, 91.0f, 1e-4);
  EXPECT_EQ(p->x, 100.0f);
  EXPECT_NEAR(p->y - p->oy, 0.0f, 1e-4);
}

TEST(Engine, ConstraintRelaxationByHand) {
  // p1 at 0 and p2 at 10 tied at length 10, then p2 pulled to 14.
  struct Case {
    const char* what;
    float m1, m2, stiffness;
    int ctype, pinned1;
    float x1, x2;
  } cases[] = {
      {"equal masses share the error", 1, 1, 1, TPhysEngine::PULLPUSH, 0, 2, 12},
      {"the heavier end moves more", 1, 3, 1, TPhysEngine::PULLPUSH, 0, 1, 11},
      {"half stiffness, half the correction", 1, 1, 0.5f, TPhysEngine::PULLPUSH, 0, 1, 13},
      {"a pinned end keeps still", 1, 1, 1, TPhysEngine::PULLPUSH, 1, 0, 12},
      {"pull acts on a stretched pair", 1, 1, 1, TPhysEngine::PULL, 0, 2, 12},
      {"push ignores a stretched pair", 1, 1, 1, TPhysEngine::PUSH, 0, 0, 14},
      {"two weightless ends stay put", 0, 0, 1, TPhysEngine::PULLPUSH, 0, 0, 14},
  };
  for (const auto& c : cases) {
    World w;
    auto g = w.Group();
    auto p1 = w.Particle(g, 0, 0), p2 = w.Particle(g, 10, 0);
    auto con = TPhysEngine_Constraint::Create(g, p1, p2, &w.e);
    ASSERT_TRUE(con);
    EXPECT_EQ(con->length, 10.0f);
    con->ctype = c.ctype;
    con->stiffness = c.stiffness;
    p1->mass = c.m1, p2->mass = c.m2;
    p1->static_ = c.pinned1;
    p2->Position(14, 0);
    w.e.SatisfyConstraints(1);
    EXPECT_FLOAT_EQ(p1->x, c.x1) << c.what;
    EXPECT_FLOAT_EQ(p2->x, c.x2) << c.what;
    EXPECT_TRUE(std::isfinite(p1->y) && std::isfinite(p2->y)) << c.what;
  }
}

TEST(Engine, PullIgnoresCompressionAndOverstretchReleasesBreakablePins) {
  World w;
  auto g = w.Group();
  auto p1 = w.Particle(g, 0, 0), p2 = w.Particle(g, 10, 0);
  auto con = TPhysEngine_Constraint::Create(g, p1, p2, &w.e);
  con->ctype = TPhysEngine::PULL;
  p2->Position(6, 0);
  w.e.SatisfyConstraints(1);
  EXPECT_EQ(p2->x, 6.0f);
  // Stretched to 1.6 times its length: a breakable pinned end is let go,
  // even by a type that applies no correction.
  con->ctype = TPhysEngine::PUSH;
  p1->static_ = 1, p1->breakable = 1;
  p2->static_ = 1;  // pinned but not breakable
  p2->Position(16, 0);
  w.e.SatisfyConstraints(1);
  EXPECT_EQ(p1->static_, 0);
  EXPECT_EQ(p2->static_, 1);
}

TEST(Engine, GlueFormsOnceAndBreaksWhenStretched) {
  World w;
  w.e.GRAVITY = 0;
  auto g = w.Group(), h = w.Group();
  auto s = w.Particle(g, 100, 100), p = w.Particle(h, 118, 100);  // 2 px gap
  s->sticky = p->sticky = 1;
  w.e.Update(1);  // the first step only learns the groups' bounds
  EXPECT_EQ(w.e.Constraints.Count(), 0u);
  for (int i = 0; i < 5; ++i) w.e.Update(1);
  ASSERT_EQ(w.e.Constraints.Count(), 1u);  // made by the first group, refused from the other side
  auto glue = w.e.Constraints.First();
  EXPECT_EQ(glue->temporary, 1);
  EXPECT_EQ(glue->grp.lock(), g);
  EXPECT_FLOAT_EQ(glue->length, 18.0f);
  EXPECT_EQ(glue->p1, s);
  // Pin p and pull it 10 px away: the glue pulls s 5 px along and breaks;
  // the pair is then 23 px apart, outside the 3-px band, and stays apart.
  p->static_ = 1;
  p->Position(128, 100);
  w.e.Update(1);
  EXPECT_EQ(w.e.Constraints.Count(), 0u);
  EXPECT_FALSE(glue->InWorld());
  EXPECT_FLOAT_EQ(s->x, 105.0f);
  s->Position(105, 100);  // stop it there: 23 px apart, outside the band
  for (int i = 0; i < 5; ++i) w.e.Update(1);
  EXPECT_EQ(w.e.Constraints.Count(), 0u);
}

TEST(Engine, LongMoveIsCutToFiftySubSteps) {
  World w;
  auto g = w.Group();
  auto p = w.Particle(g, 0, 0);
  p->Move(1000, 0);
  EXPECT_FLOAT_EQ(p->x, 400.0f);
  EXPECT_EQ(g->fall, 1);
  p->Move(0, 0);
  EXPECT_FLOAT_EQ(p->x, 400.0f);
}

TEST(Engine, ParticleExactlyOnASegmentStaysFinite) {
  struct Case {
    const char* what;
    float x1, y1, x2, y2;  // static
    float px, py, mx, my;  // start and move that ends exactly on the static
    float ex, ey;
  } cases[] = {
      {"falling onto a floor goes back up", 0, 100, 200, 100, 100, 99.75f, 0, 0.25f, 100, 91},
      {"rising onto a floor goes back down", 0, 100, 200, 100, 100, 100.25f, 0, -0.25f, 100, 109},
      {"sliding along the line goes up", 0, 100, 200, 100, 99.5f, 100, 0.5f, 0, 100, 91},
      {"a point static pushes back along the way in", 50, 50, 50, 50, 50, 47, 0, 3, 50, 41},
  };
  for (const auto& c : cases) {
    World w;
    TPhysEngine_Static::Create(c.x1, c.y1, c.x2, c.y2, 1, 1, 1, &w.e);
    auto p = w.Particle(w.Group(), c.px, c.py);
    p->Move(c.mx, c.my);
    EXPECT_FLOAT_EQ(p->x, c.ex) << c.what;
    EXPECT_FLOAT_EQ(p->y, c.ey) << c.what;
    for (int i = 0; i < 50; ++i) w.e.Update(1);
    EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->ox) && std::isfinite(p->oy))
        << c.what;
  }
}

TEST(Engine, WeightlessCollidersAndRadiusZeroStayFinite) {
  World w;
  auto g = w.Group(), h = w.Group();
  auto a = w.Particle(g, 100, 100), b = w.Particle(h, 104, 100);
  a->mass = b->mass = 0;
  auto c = w.Particle(g, 300, 100, 0);  // radius 0
  TPhysEngine_Static::Create(0, 120, 400, 120, 1, 1, 1, &w.e);
  for (int i = 0; i < 100; ++i) w.e.Update(1);
  for (auto* p : {a.get(), b.get(), c.get()}) EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y));
  EXPECT_LT(c->y, 120.0f);  // a point particle still lands on the floor
}

TEST(Engine, GroupPairRules) {
  // docollisions 2 pushes groups of 1 but never meets another 2; a group
  // of class 100 turns 200 when it touches another as the active side.
  struct Case {
    int dc1, dc2;
    bool pushed, turns200;
  } cases[] = {{1, 1, true, true}, {2, 1, true, true}, {1, 2, true, false}, {2, 2, false, false},
               {0, 1, false, false}};
  for (const auto& c : cases) {
    World w;
    w.e.GRAVITY = 0;
    auto g = w.Group(), h = w.Group();
    g->docollisions = c.dc1, h->docollisions = c.dc2;
    g->class_ = 100;
    auto a = w.Particle(g, 100, 100), b = w.Particle(h, 110, 100);
    w.e.Update(1);
    w.e.Update(1);
    EXPECT_EQ(b->x - a->x > 15.9f, c.pushed) << c.dc1 << "," << c.dc2;
    EXPECT_EQ(g->class_ == 200, c.turns200) << c.dc1 << "," << c.dc2;
  }
}

TEST(Engine, ContactRecordsHoldTheLatestStepOnly) {
  World w;
  w.e.GRAVITY = 0;
  auto g = w.Group(), h = w.Group(), para = w.Group();
  g->class_ = h->class_ = 3;
  g->Released = h->Released = 1;
  g->Active = 1;
  para->class_ = 8;
  w.Particle(g, 100, 100);
  w.Particle(h, 120, 100);  // within 1.7 x the radii: a touch, not an overlap
  w.Particle(para, 80, 100);
  for (int i = 0; i < 50; ++i) {
    w.now += 10;
    w.e.Update(1);
  }
  // Each touching pair is seen from both sides: two entries per pair.
  EXPECT_EQ(g->CollideList.Count(), 2u);
  EXPECT_EQ(g->CollideList3.Count(), 4u);
  EXPECT_EQ(g->CollideList2.Count(), 1u);  // only seen with the parasite as partner
  EXPECT_EQ(h->CollideList3.Count(), 2u);
  EXPECT_EQ(g->ParaziteOnBoard, 1);
  EXPECT_EQ(g->ActiveStartTime, 1020);  // the first step with known bounds
  EXPECT_EQ(g->ParaziteOnBoardTime, 48 * 10);
  g->Remove();
  EXPECT_TRUE(g->CollideList.Empty());
}

TEST(Engine, ForceFieldPushAndExpiry) {
  World w;
  w.e.GRAVITY = 0;
  auto g = w.Group();
  auto p = w.Particle(g, 50, 0);
  auto q = w.Particle(w.Group(), 0, 250);
  q->underwater = 1;
  TForce::Create(0, 0, 100, 210, 30, &w.e);
  TForce::Create(0, 300, 100, 210, 30, &w.e);
  w.e.Update(1);
  // Half way to the rim: half the strength, k = 0.05^2.
  EXPECT_NEAR(p->x, 50 + 105 * 0.0025f, 1e-4);
  EXPECT_NEAR(p->y, 0, 1e-4);
  EXPECT_NEAR(q->y, 250 - 105 * 0.5f * 0.0025f, 1e-4);  // under water: half again
  w.now = 1030;
  w.e.Update(1);
  EXPECT_EQ(w.e.Forces.Count(), 2u);
  w.now = 1031;
  w.e.Update(1);
  EXPECT_EQ(w.e.Forces.Count(), 0u);
}

TEST(Engine, SleepAndRange) {
  World w;
  w.e.SLEEPMODE = TPhysEngine::SLEEPSTOPPED | TPhysEngine::SLEEPOUTOFRANGE;
  w.e.RANGECENTERX = 0, w.e.RANGECENTERY = 0, w.e.RANGEWIDTH = 500, w.e.RANGEHEIGHT = 500;
  auto g = w.Group();
  auto resting = w.Particle(g, 0, 0);
  auto far = w.Particle(g, 900, 0);
  far->ox = 890;  // moving, but out of range
  w.e.Update(1);
  EXPECT_EQ(resting->inactive, 1);
  EXPECT_EQ(resting->y, 0.0f);  // zero speed: gravity skipped
  EXPECT_EQ(far->inactive, 1);
  EXPECT_EQ(far->x, 900.0f);
  EXPECT_EQ(far->ox, 900.0f);  // frozen with zero velocity
}

TEST(Engine, NamesRemovalAndConstraintOrder) {
  World w;
  auto g = w.Group();
  auto a = w.Particle(g, 0, 0), b = w.Particle(g, 10, 0), c = w.Particle(g, 40, 0);
  EXPECT_EQ(a->name, "particle");
  EXPECT_EQ(b->name, "particle(2)");
  EXPECT_EQ(c->name, "particle(3)");
  auto ab = TPhysEngine_Constraint::Create(g, a, b, &w.e);   // 10
  auto ac = TPhysEngine_Constraint::Create(g, a, c, &w.e);   // 40
  auto bc = TPhysEngine_Constraint::Create(g, b, c, &w.e);   // 30
  EXPECT_FALSE(TPhysEngine_Constraint::Create(g, c, a, &w.e));  // pair already tied
  EXPECT_FALSE(TPhysEngine_Constraint::Create(g, a, a, &w.e));
  EXPECT_EQ(bc->name, "constraint(3)");
  // Longest first.
  ASSERT_EQ(w.e.Constraints.Count(), 3u);
  EXPECT_EQ(w.e.Constraints.At(0), ac);
  EXPECT_EQ(w.e.Constraints.At(1), bc);
  EXPECT_EQ(w.e.Constraints.At(2), ab);
  EXPECT_EQ(TPhysEngine_Particle::Find(g, "particle(2)"), b);
  b->Remove();  // takes ab and bc along
  EXPECT_EQ(w.e.Constraints.Count(), 1u);
  EXPECT_EQ(w.e.Particles.Count(), 2u);
  EXPECT_EQ(g->ParticleCount(), 2);
  EXPECT_TRUE(TPhysEngine_Constraint::Create(g, a, c, &w.e) == nullptr);
  ac->Remove();
  EXPECT_TRUE(TPhysEngine_Constraint::Create(g, a, c, &w.e) != nullptr);  // free again
  g->Remove();
  EXPECT_EQ(w.e.Particles.Count(), 0u);
  EXPECT_EQ(w.e.Constraints.Count(), 0u);
  EXPECT_EQ(w.e.Groups.Count(), 0u);
  w.e.Update(1);
}

TEST(Engine, GroupPositionRotateAndEmptyGroups) {
  World w;
  auto g = w.Group();
  w.Particle(g, 0, 0);
  auto b = w.Particle(g, 20, 10);
  b->ox = 18;  // moving right
  g->Position(100, 100, 0);
  EXPECT_EQ(b->x, 110.0f);
  EXPECT_EQ(b->ox, 108.0f);  // velocity kept
  g->Position(100, 100, 1);
  EXPECT_EQ(b->ox, b->x);
  g->centerx = g->centery = 0;
  g->Rotate(90);
  EXPECT_NEAR(b->x, 95, 1e-4);  // (+10, +5) from the centre turns to (-5, +10)
  EXPECT_NEAR(b->y, 110, 1e-4);
  auto empty = w.Group();
  empty->Position(5, 5, 1);
  empty->Translate(5, 5);
  empty->Rotate(45);
  empty->Turn(45);
  EXPECT_EQ(empty->centerx, 0);
}

// The engine's lists can be read from outside but changed only through the
// objects' own functions.
static_assert(std::is_const_v<std::remove_reference_t<decltype(TPhysEngine::Particles)>> &&
              std::is_const_v<std::remove_reference_t<decltype(TPhysEngine::Groups)>> &&
              std::is_const_v<std::remove_reference_t<decltype(TPhysEngine::Constraints)>> &&
              std::is_const_v<std::remove_reference_t<decltype(TPhysEngine::Statics)>> &&
              std::is_const_v<std::remove_reference_t<decltype(TPhysEngine::Forces)>>);

TEST(Engine, RemovedParticleStopsAndTheNextOneMoves) {
  World w;
  auto g = w.Group();
  auto a = w.Particle(g, 0, 0), b = w.Particle(g, 100, 0);
  a->Remove();
  auto c = w.Particle(g, 200, 0);  // same count as before the removal
  w.e.Update(1);
  EXPECT_EQ(a->y, 0.0f) << "removed: no longer simulated";
  EXPECT_FLOAT_EQ(b->y, 0.25f);
  EXPECT_FLOAT_EQ(c->y, 0.25f) << "added after a removal: simulated";
  ASSERT_EQ(w.e.Particles.Count(), 2u);
  EXPECT_EQ(w.e.Particles.At(0), b);
  EXPECT_EQ(w.e.Particles.At(1), c);
}

TEST(Engine, DelTakesTheObjectOutOfTheWorld) {
  // A floor under everything: a deleted particle left simulated without an
  // engine would fall straight through it.
  struct Case {
    const char* what;
    std::function<void(const TPhysGroupRef&, const TPhysParticleRef&, const TPhysConstraintRef&)> del;
    bool groupGone, particleGone, constraintGone;
  } cases[] = {
      {"particle", [](auto&, auto& p, auto&) { p->Del(); }, false, true, true},
      {"constraint", [](auto&, auto&, auto& c) { c->Del(); }, false, false, true},
      {"group", [](auto& g, auto&, auto&) { g->Del(); }, true, true, true},
  };
  for (const auto& k : cases) {
    World w;
    w.e.ClearWorld();
    TPhysEngine_Static::Create(0, 100, 400, 100, 1, 1, 1, &w.e);
    auto g = w.Group();
    auto p = w.Particle(g, 100, 50), q = w.Particle(g, 130, 50);
    auto c = TPhysEngine_Constraint::Create(g, p, q, &w.e);
    auto other = w.Particle(w.Group(), 300, 50);  // keeps being simulated
    k.del(g, p, c);
    for (int i = 0; i < 200; ++i) w.e.Update(1);
    EXPECT_EQ(g->InWorld(), !k.groupGone) << k.what;
    EXPECT_EQ(p->InWorld(), !k.particleGone) << k.what;
    EXPECT_EQ(c->InWorld(), !k.constraintGone) << k.what;
    EXPECT_EQ(w.e.Particles.Contains(p), !k.particleGone) << k.what;
    EXPECT_EQ(w.e.Constraints.Count(), k.constraintGone ? 0u : 1u) << k.what;
    EXPECT_EQ(w.e.Groups.Contains(g), !k.groupGone) << k.what;
    if (k.particleGone) EXPECT_EQ(p->y, 50.0f) << k.what << ": not simulated";
    else EXPECT_NEAR(p->y, 91.0f, 1e-3) << k.what << ": rests on the floor";
    EXPECT_NEAR(q->y, k.groupGone ? 50.0f : 91.0f, 1e-3) << k.what;
    EXPECT_NEAR(other->y, 91.0f, 1e-3) << k.what;
  }
}
