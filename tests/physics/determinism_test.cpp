// Same inputs, same bits: repeated runs, and the broad phase against the
// straightforward loops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "physics/phys_shapes.h"
#include "physics/static_path.h"

using namespace velmora;

namespace {

// A busy scene: boxes tumbling down a staircase into a bin, a moving
// platform, a hanging rope, sticky corners that glue, game classes that
// record contacts, and a blast every 150 frames.
struct Busy {
  TPhysEngine e;
  TStaticPath path;
  int now = 0;
  explicit Busy(bool broad) {
    e.UseBroadPhase = broad;
    e.Clock = [this] { return now; };
    path.Physics = &e;
    e.ClearWorld();
    MakeContainer(&e, 0, 1000, 1400, 1200);
    for (int i = 0; i < 20; ++i)  // the staircase
      TPhysEngine_Static::Create(60.0f + i * 30, 300.0f + i * 25, 90.0f + i * 30, 300.0f + i * 25, 0.8f, 2, 1, &e);
    auto p1 = TPhysEngine_Static::Create(900, 700, 1000, 700, 1, 3, 1, &e);
    auto p2 = TPhysEngine_Static::Create(1000, 700, 1100, 710, 1, 3, 1, &e);
    p1->path = p2->path = 5;
    auto a = path.CreateNode(1000, 700, 1.5f, 0, 5);
    auto b = path.CreateNode(1200, 700, 1.5f, 0, 5);
    auto c = path.CreateNode(1200, 500, 1.0f, 0, 5);
    TStaticNode::CreateConnection(a, b);
    TStaticNode::CreateConnection(b, c);
    auto rope = TPhysEngine_Group::Create(&e);
    rope->selfcollision = 1;
    TPhysParticleRef prev;
    for (int i = 0; i < 12; ++i) {
      auto p = TPhysEngine_Particle::Create(rope, 700.0f + i * 12, 100, &e);
      p->radius = 6;
      if (i == 0) p->static_ = 1, p->mass = 0;
      if (prev) TPhysEngine_Constraint::Create(rope, prev, p, &e);
      prev = p;
    }
    for (int i = 0; i < 30; ++i) {
      auto g = MakeBoxBody(&e, 150.0f + (i % 10) * 110, 100.0f - (i / 10) * 120);
      g->class_ = 1 + i % 3;
      g->Released = 1;
      g->Active = 1;
      if (i % 4 == 0)
        for (auto p = g->frstp; p; p = p->nxt) p->sticky = 1, p->dusty = 1;
      if (i % 7 == 0) g->Scale(0.75f);
    }
  }
  void Run(int frames) {
    for (int f = 0; f < frames; ++f) {
      now += 18;
      if (f % 150 == 75) TForce::Create(400 + (f % 600), 800, 150, 210, 30, &e);
      path.Update(1.09f);
      e.Update(1.09f);
    }
  }
  std::vector<float> State() const {
    std::vector<float> v;
    for (auto it = e.Particles.begin(); it.Valid(); it.Next())
      v.insert(v.end(), {it->x, it->y, it->ox, it->oy});
    for (auto it = e.Statics.begin(); it.Valid(); it.Next()) v.insert(v.end(), {it->x1, it->y1, it->x2, it->y2});
    return v;
  }
  size_t Glue() const {
    size_t n = 0;
    for (auto it = e.Constraints.begin(); it.Valid(); it.Next()) n += it->temporary;
    return n;
  }
};

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace

TEST(Determinism, TwoRunsGiveTheSameBytes) {
  Busy a(true), b(true);
  a.Run(2000);
  b.Run(2000);
  EXPECT_TRUE(SameBits(a.State(), b.State()));
  EXPECT_EQ(a.e.WorldText(), b.e.WorldText());
  for (float v : a.State()) ASSERT_TRUE(std::isfinite(v));
}

TEST(Determinism, BroadPhaseAgreesWithTheStraightforwardLoops) {
  Busy broad(true), plain(false);
  size_t glue = 0;
  for (int chunk = 0; chunk < 20; ++chunk) {
    broad.Run(100);
    plain.Run(100);
    ASSERT_TRUE(SameBits(broad.State(), plain.State())) << "after " << (chunk + 1) * 100 << " frames";
    glue += broad.Glue();
  }
  EXPECT_EQ(broad.e.Constraints.Count(), plain.e.Constraints.Count());
  EXPECT_GT(glue, 0u);  // the scene did exercise glue
}

// The busy scene's state after 2000 frames, pinned: a compiler, flag or code
// change that alters the simulation by a single bit shows up here. When a
// change to the simulation is intended, put the new value printed below.
TEST(Determinism, PinnedHashOfTheBusyScene) {
  Busy a(true);
  a.Run(2000);
  std::vector<float> s = a.State();
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the raw bytes
  const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
  for (size_t i = 0; i < s.size() * sizeof(float); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  h = (h ^ a.Glue()) * 1099511628211ull;
  EXPECT_EQ(h, 0xb77e11cf6e44cb2aull) << std::hex << "state hash 0x" << h;
}
