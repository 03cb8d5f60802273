// Moving statics along "_path.dat" paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "physics/static_path.h"

using namespace velmora;

namespace {

// Distance from (x, y) to the segment a-b.
float SegDist(float x, float y, float ax, float ay, float bx, float by) {
  float dx = bx - ax, dy = by - ay;
  // t is where the perpendicular from the point meets the line a to b, as a fraction of its
  // length. Clamping makes the nearest end the answer past either end: (-3,4) against (0,0)-(10,0)
  // gives t -0.3, then 0, and a distance of 5.
  float t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
  t = std::clamp(t, 0.0f, 1.0f);
  float cx = ax + dx * t - x, cy = ay + dy * t - y;
  return std::sqrt(cx * cx + cy * cy);
}

// A moving piece of two 40 px segments joined at (x, y), plus a floor that takes no path id, so
// that any movement of the floor would show.
struct Platform {
  TPhysEngine e;
  TStaticPath path;
  std::vector<TPhysStaticRef> parts;
  Platform(float x, float y, int id = 1) {
    path.Physics = &e;
    // Two segments side by side and a fixed floor that must never move.
    parts.push_back(TPhysEngine_Static::Create(x - 40, y, x, y, 1, 2, 1, &e));
    parts.push_back(TPhysEngine_Static::Create(x, y, x + 40, y, 1, 2, 1, &e));
    TPhysEngine_Static::Create(0, 590, 800, 590, 1, 1, 1, &e);
    for (auto& s : parts) s->path = id;
  }
  // For a fresh Platform(x, y) this gives (x, y), as the stay-put test shows.
  void Ref(float& x, float& y) { TStaticPath::ReferencePoint(parts, x, y); }
};

}  // namespace

TEST(StaticPath, FollowsAnLShapedPathAtAnyFrameRate) {
  // 1.09 does not divide the leg lengths evenly, so the piece must land exactly on the nodes even
  // when a step would overshoot them.
  for (float dt : {1.09f, 2.5f}) {
    Platform w(600, 500);
    // The arguments are x, y, speed, turn flag and path id; all three nodes belong to path 1.
    auto a = w.path.CreateNode(100, 100, 1.0f, 0, 1);
    auto b = w.path.CreateNode(300, 100, 1.5f, 0, 1);
    auto c = w.path.CreateNode(300, 300, 1.0f, 0, 1);
    TStaticNode::CreateConnection(a, b);
    TStaticNode::CreateConnection(b, c);
    int visitsA = 0, visitsC = 0;
    float worst = 0;
    for (int frame = 0; frame < 10000; ++frame) {
      w.path.Update(dt);
      float x, y;
      w.Ref(x, y);
      // Distance from the reference point to the nearer leg of the L; it stays near 0 even across
      // the corner.
      float d = std::min(SegDist(x, y, 100, 100, 300, 100), SegDist(x, y, 300, 100, 300, 300));
      worst = std::max(worst, d);
      // The piece keeps its shape.
      EXPECT_NEAR(w.parts[1]->x1 - w.parts[0]->x1, 40.0f, 0.05f);
      EXPECT_NEAR(w.parts[1]->y1 - w.parts[0]->y1, 0.0f, 0.05f);
      // Counts frames spent exactly on an end node, which proves the piece reaches the ends rather
      // than turning short of them.
      if (std::fabs(x - 100) < 1e-3f && std::fabs(y - 100) < 1e-3f) ++visitsA;
      if (std::fabs(x - 300) < 1e-3f && std::fabs(y - 300) < 1e-3f) ++visitsC;
    }
    EXPECT_LT(worst, 0.05f) << "dt " << dt;
    // 400 px each way at 1 to 1.5 px per unit: many round trips.
    EXPECT_GT(visitsA, 10) << "dt " << dt;
    EXPECT_GT(visitsC, 10) << "dt " << dt;
    // The floor, on no path, never moves.
    EXPECT_EQ(w.e.Statics.Last()->y1, 590.0f);
  }
}

// Node b has the turn flag set, so the piece returns towards a and never starts down the b-c leg.
TEST(StaticPath, TurnNodeSendsThePieceBack) {
  Platform w(0, 0);
  auto a = w.path.CreateNode(100, 100, 2, 0, 1);
  auto b = w.path.CreateNode(200, 100, 2, 1, 1);  // turn
  auto c = w.path.CreateNode(200, 300, 2, 0, 1);
  TStaticNode::CreateConnection(a, b);
  TStaticNode::CreateConnection(b, c);
  float maxy = 0, maxx = 0;
  for (int i = 0; i < 1000; ++i) {
    w.path.Update(1.09f);
    float x, y;
    w.Ref(x, y);
    maxy = std::max(maxy, y), maxx = std::max(maxx, x);
  }
  EXPECT_LE(maxy, 100.001f);
  // The turn still happens only once the piece is exactly at b, x 200.
  EXPECT_FLOAT_EQ(maxx, 200.0f);
}

TEST(StaticPath, JammedBlockReversesThePlatform) {
  Platform w(0, 0);
  auto a = w.path.CreateNode(100, 200, 2, 0, 1);
  auto b = w.path.CreateNode(400, 200, 2, 0, 1);
  TStaticNode::CreateConnection(a, b);
  for (int i = 0; i < 30; ++i) w.path.Update(1);
  float x0, y0;
  w.Ref(x0, y0);
  EXPECT_GT(x0, 150.0f);  // heading for b
  // A block crushed right onto the platform: deeper than two thirds of the
  // contact distance.
  auto g = TPhysEngine_Group::Create(&w.e);
  // The particle lies 1 px below the line at x0 + 10, which is under parts[1]. It is pinned, then
  // pushed half a pixel further onto the platform.
  auto p = TPhysEngine_Particle::Create(g, x0 + 10, 201, &w.e);
  p->static_ = 1;
  p->Move(0, 0.5f);
  // The push marks only the segment that was hit as blocked.
  EXPECT_EQ(w.parts[1]->blocked, 1);
  // The next update reverses the whole piece, not just the blocked segment, and clears both flags.
  w.path.Update(1);
  float x1, y1;
  w.Ref(x1, y1);
  EXPECT_LT(x1, x0);  // the whole piece turned back
  EXPECT_EQ(w.parts[0]->blocked, 0);
  EXPECT_EQ(w.parts[1]->blocked, 0);
  EXPECT_NEAR(w.parts[1]->x1 - w.parts[0]->x1, 40.0f, 1e-3);
  // It goes back to a, then on to b again, on the line.
  float minx = x1, maxx = x1;
  // 400 steps at speed 2 cover enough distance to reach a at 100 and then b at 400.
  for (int i = 0; i < 400; ++i) {
    w.path.Update(1);
    float x, y;
    w.Ref(x, y);
    minx = std::min(minx, x), maxx = std::max(maxx, x);
    EXPECT_NEAR(y, 200.0f, 1e-3);
  }
  EXPECT_FLOAT_EQ(minx, 100.0f);
  EXPECT_FLOAT_EQ(maxx, 400.0f);
}

TEST(StaticPath, PiecesWithoutAWayStayPut) {
  struct Case {
    const char* what;
    int nodes;  // 0: no node for the path id, 1: one lone node
  } cases[] = {{"no waypoint for the id", 0}, {"a single node", 1}};
  for (const auto& c : cases) {
    Platform w(50, 60);
    // A node on path 2 must not move pieces of path 1.
    w.path.CreateNode(500, 500, 1, 0, 2);  // another path
    if (c.nodes == 1) w.path.CreateNode(80, 90, 1, 0, 1);
    for (int i = 0; i < 100; ++i) w.path.Update(1.09f);
    float x, y;
    w.Ref(x, y);
    // With one node the piece moves onto it and stops; with none it stays where it was built.
    EXPECT_EQ(x, c.nodes ? 80.0f : 50.0f) << c.what;
    EXPECT_EQ(y, c.nodes ? 90.0f : 60.0f) << c.what;
  }
}

TEST(StaticPath, FileRoundTripAndBadFiles) {
  TStaticPath p;
  auto a = p.CreateNode(10, 20, 1.5f, 0, 3);
  auto b = p.CreateNode(30, 40, 2.5f, 1, 3);
  a->_id = 7, b->_id = 9;
  TStaticNode::CreateConnection(a, b);
  auto bytes = p.Bytes();
  // A 6-byte marker line, a 4-byte node count, then 32 bytes per node: 6 + 4 + 2 * 32 = 74.
  ASSERT_EQ(bytes.size(), 6u + 4 + 2 * 32);
  TMemoryStream m(bytes);
  TStaticPath q;
  ASSERT_EQ(q.Load(m), 1);
  ASSERT_EQ(q.Waypoints.Count(), 2u);
  auto qa = q.Waypoints.First(), qb = q.Waypoints.Last();
  // The connection is stored in the file and comes back as linked nxt and prev.
  EXPECT_EQ(qa->nxt.lock(), qb);
  EXPECT_EQ(qb->prev.lock(), qa);
  EXPECT_EQ(qb->speed, 2.5f);
  EXPECT_EQ(qb->turn, 1);
  EXPECT_EQ(qa->id, 3);
  // Writing again gives the same bytes, so every field in the record is kept, _id included.
  EXPECT_EQ(q.Bytes(), bytes);

  // Copies the first keep bytes, then writes n over the count at offset 6 in host byte order, but
  // only when those 4 bytes exist.
  auto withCount = [&](int32_t n, size_t keep) {
    std::vector<uint8_t> v(bytes.begin(), bytes.begin() + (long)std::min(keep, bytes.size()));
    if (v.size() >= 10) std::memcpy(&v[6], &n, 4);
    return v;
  };
  struct Bad {
    const char* what;
    std::vector<uint8_t> data;
  } bad[] = {
      {"wrong marker", std::vector<uint8_t>{'p', 'a', 't', 'x', '\r', '\n', 0, 0, 0, 0}},
      {"negative count", withCount(-1, bytes.size())},
      {"count beyond the data", withCount(0x7fffffff, bytes.size())},
      {"truncated record", withCount(2, bytes.size() - 1)},
      {"empty", {}},
      {"no line end", std::vector<uint8_t>(100, 'p')},
  };
  for (auto& c : bad) {
    TMemoryStream s(c.data);
    TStaticPath r;
    // A node is added before each load, so the zero count below shows that a failed load also
    // drops nodes that were already there.
    r.CreateNode(1, 1, 1, 0, 1);
    EXPECT_EQ(r.Load(s), 0) << c.what;
    EXPECT_EQ(r.Waypoints.Count(), 0u) << c.what;
  }
}
