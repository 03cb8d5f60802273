// Breakable obstacles: gathering, hit points, damage frames, breaking.
#include <gtest/gtest.h>

#include "physics/obstacle.h"
#include "platform/services.h"

using namespace velmora;

namespace {

// Shared setup for the obstacle tests: one engine, the picture list handed to Load, and counters
// for every hook the obstacle code calls.
struct Fixture {
  TPhysEngine e;
  TList<TObstaclePicture> pictures;
  std::vector<std::string> effects, sounds;
  int shakes = 0, deleted = 0;
  struct Pic : TObstaclePicture {
    int* deleted;
    // Counts deletions, so a test can check that breaking removes the picture exactly once.
    void Delete() override { ++*deleted; }
  };
  Fixture() {
    // The obstacle registry is static and outlives any one test, so it is cleared on entry and
    // again on exit.
    TObstacle::Clear();
    G_ObstacleEffectHook = [this](const std::string& e, int, int) { effects.push_back(e); };
    SetServices({.PlaySound = [this](const std::string& s, float, int) { sounds.push_back(s); }});
    G_ObstacleShakeHook = [this](float, float) { ++shakes; };
  }
  // Every hook captures this fixture; clearing them in the destructor keeps later tests from
  // calling into a destroyed object.
  ~Fixture() {
    TObstacle::Clear();
    G_ObstacleEffectHook = nullptr;
    ResetServices();
    G_ObstacleShakeHook = nullptr;
    G_ObstacleLevelHook = nullptr;
  }
  // Obstacle id 0 marks a plain static. The hp and Parazite values given here are read when the
  // obstacle is gathered.
  TPhysStaticRef Wall(float x1, float y1, float x2, float y2, int id, int hp = 0, int para = 0) {
    auto s = TPhysEngine_Static::Create(x1, y1, x2, y2, 1, 1, 1, &e);
    s->obstacle = id, s->hp = hp, s->Parazite = (uint8_t)para;
    return s;
  }
  std::shared_ptr<Pic> Picture(int id) {
    auto p = std::make_shared<Pic>();
    p->obstacle = id;
    p->deleted = &deleted;
    p->path = "data/img/none.png";
    pictures.AddLast(p);
    return p;
  }
};

}  // namespace

// Checks gathering by id, losing hp per hit, the damage frame and hidden picture, and the full
// sequence of effects when the obstacle breaks.
TEST(Obstacle, DamageOfANormalObstacle) {
  Fixture f;
  f.Wall(100, 100, 200, 100, 1);
  f.Wall(0, 0, 10, 0, 0);  // not an obstacle
  auto pic = f.Picture(1);
  TObstacle::Load(&f.e, f.pictures);
  ASSERT_EQ(TObstacle::Count(), 1);
  auto o = TObstacle::Search(1);
  EXPECT_EQ(o->Image, pic);
  EXPECT_EQ(o->Statics.Count(), 1u);
  // Each step gives the damage dealt and the hp, frame and hided flag that follow. The first, 4
  // leaving 6, shows that a static with hp 0 starts the obstacle at 10.
  struct Step {
    float damage;
    int hp, frame, hided;
  } steps[] = {{4, 6, 0, 0}, {1, 5, 1, 1}, {1.9f, 3, 2, 1}, {0, 3, 2, 1}};
  for (const auto& s : steps) {
    // The blast centre is the segment's midpoint, within the radius of 20.
    TObstacle::Hit(150, 100, 20, s.damage);
    EXPECT_EQ(o->hp, s.hp);
    EXPECT_EQ(o->DamageFrame(), s.frame) << "hp " << o->hp;
    EXPECT_EQ(pic->hided, s.hided) << "hp " << o->hp;
  }
  EXPECT_EQ(f.effects.size(), 4u);  // debris on every hit that reached the segment
  EXPECT_EQ(f.effects[0], "EFFECT_BRICK2");
  // 200 px away with a radius of 20, so even 50 damage has no effect.
  TObstacle::Hit(150, 300, 20, 50);  // out of reach
  EXPECT_EQ(o->hp, 3);
  // 3 damage takes the remaining 3 hp to 0, which breaks the obstacle.
  TObstacle::Hit(150, 100, 20, 3);
  EXPECT_EQ(TObstacle::Count(), 0);
  // Only the plain wall remains.
  EXPECT_EQ(f.e.Statics.Count(), 1u);  // its static left the world
  EXPECT_EQ(f.deleted, 1);
  EXPECT_EQ(f.shakes, 1);
  EXPECT_EQ(f.sounds, std::vector<std::string>{"SOUND_BRICK_EXPLOSION"});
  EXPECT_EQ(f.effects.size(), 5u + 3u);  // the last hit, then middle and both ends
}

TEST(Obstacle, ParasiteFramesAndLevelDebris) {
  Fixture f;
  f.Wall(0, 0, 100, 0, 3, 20, 1);
  TObstacle::Load(&f.e, f.pictures);
  auto o = TObstacle::Search(3);
  EXPECT_EQ(o->max_hp, 20);
  EXPECT_EQ(o->Parazite, 1);
  // After Update, the global reads 1 while this parasite obstacle is loaded.
  TObstacle::Update();
  EXPECT_EQ(G_ParaziteObstacle, 1);
  // With max_hp 20, the frame moves up one for every 4 hp lost below 17: 20 to 17 give frame 0, 16
  // to 13 frame 1, and so on down to frame 4 at 4 hp and below.
  struct Case {
    int hp, frame;
  } cases[] = {{20, 0}, {17, 0}, {16, 1}, {13, 1}, {12, 2}, {9, 2}, {8, 3}, {5, 3}, {4, 4}, {0, 4}};
  for (const auto& c : cases) {
    o->hp = c.hp;
    EXPECT_EQ(o->DamageFrame(), c.frame) << c.hp;
  }
  EXPECT_EQ(o->DebrisEffect(), "EFFECT_BRICK3");
  // The debris type of a plain obstacle depends on its id and on the level number returned by the
  // hook.
  auto n = TObstacle::Create(6);
  G_ObstacleLevelHook = [] { return 60; };
  EXPECT_EQ(n->DebrisEffect(), "EFFECT_BRICK1");
  n->id = 5;
  EXPECT_EQ(n->DebrisEffect(), "EFFECT_BRICK2");
  G_ObstacleLevelHook = [] { return 66; };
  EXPECT_EQ(n->DebrisEffect(), "EFFECT_BRICK1");
}

TEST(Obstacle, BreakingMidHitStopsThatObstacle) {
  Fixture f;
  // Each of these statics has hp 1 and lies within 30 of (100,100).
  f.Wall(90, 100, 110, 100, 1, 1);  // three statics of one obstacle, all in reach
  f.Wall(100, 90, 100, 110, 1, 1);
  f.Wall(95, 95, 105, 105, 1, 1);
  f.Wall(80, 80, 120, 80, 2, 2);  // another one, hit once by the same blast
  TObstacle::Load(&f.e, f.pictures);
  TObstacle::Hit(100, 100, 30, 1);
  // The first static hit breaks obstacle 1, which leaves the registry. Its other statics are not
  // hit again, so there is one shake, and obstacle 2 still takes its single point.
  EXPECT_EQ(TObstacle::Count(), 1);
  EXPECT_EQ(TObstacle::Search(2)->hp, 1);
  EXPECT_EQ(f.shakes, 1);
  EXPECT_EQ(f.e.Statics.Count(), 1u);
}

TEST(Obstacle, RayFindsTheHighestStaticAboveTheLimit) {
  Fixture f;
  f.Wall(0, 300, 200, 300, 1);
  auto high = f.Wall(0, 200, 200, 220, 2);
  f.Wall(300, 100, 400, 100, 3);  // not under the ray
  TObstacle::Load(&f.e, f.pictures);
  // The first argument is a y limit and the second the x of a vertical ray. Among statics spanning
  // x 100, the midpoint 210 beats 300 when both are below 500; with limit 250 only 210 qualifies.
  EXPECT_EQ(TObstacle::RayHit(500, 100), high);
  EXPECT_EQ(TObstacle::RayHit(250, 100), high);
  EXPECT_EQ(TObstacle::RayHit(205, 100), nullptr);  // midpoint 210 is not above 205
  // No static spans x 250, so nothing is found.
  EXPECT_EQ(TObstacle::RayHit(500, 250), nullptr);
  auto o = TObstacle::Search(1);
  // A static added through AddStatic gets a friction of 0.1 and joins the obstacle's list.
  auto extra = o->AddStatic(0, 0, 10, 10, &f.e);
  EXPECT_EQ(extra->friction, 0.1f);
  EXPECT_EQ(o->Statics.Count(), 2u);
}
