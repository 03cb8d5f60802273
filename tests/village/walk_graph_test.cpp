// The walk graph: its file, which nodes are walkable, the nearest node and
// the path search against shortest ways worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/stream.h"
#include "village/walk_graph.h"

namespace velmora {
namespace {

struct TNodeSpec {
  TNodeSpec(float px, float py, int c = 1, std::string o = "") : x(px), y(py), cost(c), owner(std::move(o)) {}
  float x, y;
  int cost;
  std::string owner;
};

TWalkGraph MakeGraph(const std::vector<TNodeSpec>& nodes, const std::vector<std::pair<int, int>>& links) {
  TWalkGraph g;
  for (const auto& n : nodes) g.Create(n.x, n.y, 8, n.cost, n.owner);
  for (auto [a, b] : links) g.CreateConnection(a, b);
  return g;
}

// The two-node graph of the format's description: a plain node and a door,
// one link stored both ways, the terminator.
const std::vector<uint8_t> kTwoNodes = {
    0x6e, 0x6f, 0x64, 0x65, 0x73, 0x0d, 0x0a, 0x02, 0xff, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00,
    0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3f, 0x0d, 0x0a, 0x2c, 0x01, 0x00, 0x00, 0xa0, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3f, 0x68, 0x75, 0x74, 0x31, 0x5f, 0x64,
    0x6f, 0x6f, 0x72, 0x0d, 0x0a, 0x01, 0x02, 0x02, 0x01, 0xff, 0xff};

TEST(WalkGraphFile, ReadsAndWritesTheSameBytes) {
  TWalkGraph g;
  std::string err;
  ASSERT_TRUE(g.Load(kTwoNodes.data(), kTwoNodes.size(), &err)) << err;
  ASSERT_EQ(g.Count(), 2);
  const TNode& door = *g.Node(2);
  EXPECT_EQ(g.Node(1)->x, 255);
  EXPECT_EQ(g.Node(1)->y, 128);
  EXPECT_EQ(g.Node(1)->Radius, 6);
  EXPECT_EQ(g.Node(1)->ParentUpgrade, "");
  EXPECT_EQ(door.x, 300);
  EXPECT_EQ(door.y, 160);
  EXPECT_EQ(door.Radius, 3);
  EXPECT_EQ(door.MovementCost, 1);
  EXPECT_EQ(door.ParentUpgrade, "hut1_door");
  EXPECT_EQ(door.NeighbourList, std::vector<int>{1});
  std::vector<uint8_t> out;
  ASSERT_TRUE(g.Save(out));
  EXPECT_EQ(out, kTwoNodes);
}

// What a damaged or unusual file does: a refused file leaves the graph as
// it was; an unfinished link list only loses its last links.
TEST(WalkGraphFile, DamagedFiles) {
  auto withTail = [](std::vector<uint8_t> tail) {
    std::vector<uint8_t> f(kTwoNodes.begin(), kTwoNodes.end() - 6);  // up to the links
    f.insert(f.end(), tail.begin(), tail.end());
    return f;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool loads;
    size_t links;  // neighbours of node 1 after loading
  } cases[] = {
      {"no terminator (the end ends the links)", withTail({1, 2, 2, 1}), true, 1},
      {"an odd last byte", withTail({1, 2, 2}), true, 1},
      {"a link to a node that does not exist", withTail({1, 9, 1, 2, 0xff, 0xff}), true, 1},
      {"a node linked to itself", withTail({1, 1, 0xff, 0xff}), true, 0},
      {"bytes after the terminator", withTail({0xff, 0xff, 1, 2}), true, 0},
      {"a NUL ends the first line, no nodes", {'n', 'o', 'd', 'e', 's', 0, 0}, true, 0},
      {"wrong first line", {'n', 'o', 'd', 'e', 'x', '\r', '\n', 0}, false, 0},
      {"count missing", {'n', 'o', 'd', 'e', 's', '\r', '\n'}, false, 0},
      {"node record cut short", std::vector<uint8_t>(kTwoNodes.begin(), kTwoNodes.begin() + 30), false, 0},
      {"empty file", {}, false, 0},
  };
  for (const auto& c : cases) {
    TWalkGraph g = MakeGraph({{1, 1}, {2, 2}, {3, 3}}, {{1, 2}});
    std::string err;
    bool ok = g.Load(c.bytes.data(), c.bytes.size(), &err);
    EXPECT_EQ(ok, c.loads) << c.what;
    if (ok) {
      if (g.Count() > 0) {
        EXPECT_EQ(g.Node(1)->NeighbourList.size(), c.links) << c.what;
      }
    } else {
      EXPECT_FALSE(err.empty()) << c.what;
      EXPECT_EQ(g.Count(), 3) << c.what << ": the old graph stays";
    }
  }
}

TEST(WalkGraphFile, CostsAndLimits) {
  // Costs are truncated, 255 and above (and NaN) are walls, below 0 is 0.
  auto fileWithCost = [](float cost) {
    std::vector<uint8_t> f(kTwoNodes.begin(), kTwoNodes.end());
    std::memcpy(&f[8 + 12], &cost, 4);
    return f;
  };
  const std::pair<float, int> costs[] = {{1.9f, 1}, {254.99f, 254}, {255.f, 255}, {1e30f, 255},
                                         {-5.f, 0}, {std::nanf(""), 255}};
  for (auto [in, want] : costs) {
    auto f = fileWithCost(in);
    TWalkGraph g;
    ASSERT_TRUE(g.Load(f.data(), f.size()));
    EXPECT_EQ(g.Node(1)->MovementCost, want) << in;
  }
  // 254 nodes fit a file (ID 254 in links), 255 do not.
  TWalkGraph big;
  for (int i = 0; i < kMaxGraphNodes; ++i) big.Create(float(i * 10), 0, 8, 1, "");
  for (int i = 1; i < kMaxGraphNodes; ++i) big.CreateConnection(i, i + 1);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(big.Save(bytes));
  TWalkGraph back;
  ASSERT_TRUE(back.Load(bytes.data(), bytes.size()));
  EXPECT_EQ(back.Count(), 254);
  EXPECT_EQ(back.Node(254)->NeighbourList, std::vector<int>{253});
  big.Create(0, 0, 8, 1, "");
  std::string err;
  EXPECT_FALSE(big.Save(bytes, &err));
  EXPECT_NE(err.find("254"), std::string::npos);
}

TEST(WalkGraph, UpdateGraphFollowsWhatStands) {
  TWalkGraph g = MakeGraph({{0, 0, 1, ""}, {1, 0, 1, "path1"}, {2, 0, 1, "hut1_door"}, {3, 0, 1, "bridge,dock"},
                            {4, 0, 1, "Path1"}, {5, 0, 1, "tavern_door"}},
                           {});
  struct Case {
    std::vector<std::string> built;
    std::vector<int> unwalkable;  // per node
  } cases[] = {
      {{}, {0, 1, 1, 1, 1, 1}},
      {{"path1"}, {0, 0, 1, 1, 1, 1}},                 // names compare exactly ("Path1" stays)
      {{"hut1"}, {0, 1, 0, 1, 1, 1}},                  // a door opens with its site
      {{"dock"}, {0, 1, 1, 0, 1, 1}},                  // either of two owners
      {{"bridge"}, {0, 1, 1, 0, 1, 1}},
      {{"tavern_door"}, {0, 1, 1, 1, 1, 0}},           // a site named like the door itself
      {{"path1", "hut1", "Path1"}, {0, 0, 0, 1, 0, 1}},
  };
  for (const auto& c : cases) {
    g.UpdateGraph([&](std::string_view n) {
      for (const auto& b : c.built)
        if (b == n) return true;
      return false;
    });
    for (int id = 1; id <= g.Count(); ++id)
      EXPECT_EQ(g.Node(id)->Unwalkable, c.unwalkable[size_t(id - 1)]) << "node " << id << " case " << &c - cases;
  }
}

TEST(WalkGraph, FindNearestNode) {
  TWalkGraph g = MakeGraph({{0, 0}, {10, 0}, {10, 0}, {20, 0}}, {});
  EXPECT_EQ(g.Find(1, 1), 1);
  EXPECT_EQ(g.Find(9, 0), 3) << "equal distances: the later node";
  EXPECT_EQ(g.Find(15, 0), 4) << "equal distances: the later node";
  EXPECT_EQ(g.Find(100, 100), 4);
  EXPECT_EQ(TWalkGraph().Find(0, 0), 0);
}

// The search against shortest ways worked out by hand. Entering a node
// costs 1 plus twice the distance.
TEST(WalkGraphPath, ShortestWays) {
  struct Case {
    const char* what;
    TWalkGraph g;
    int from, to;
    std::vector<int> want;
  };
  // 3 x 3 grid, 10 apart, ID = row * 3 + column + 1, four-neighbour links.
  auto grid = [](std::vector<int> walls) {
    std::vector<TNodeSpec> n;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) n.push_back({float(c * 10), float(r * 10)});
    for (int w : walls) n[size_t(w - 1)].cost = 255;
    std::vector<std::pair<int, int>> l;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        int id = r * 3 + c + 1;
        if (c < 2) l.push_back({id, id + 1});
        if (r < 2) l.push_back({id, id + 3});
      }
    return MakeGraph(n, l);
  };
  std::vector<Case> cases;
  cases.push_back({"a line", MakeGraph({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}}),
                   1, 5, {1, 2, 3, 4, 5}});
  cases.push_back({"a line backwards", MakeGraph({{0, 0}, {10, 0}, {20, 0}}, {{1, 2}, {2, 3}}), 3, 1, {3, 2, 1}});
  cases.push_back({"a grid with a wall of two (round it)", grid({2, 5}), 1, 3, {1, 4, 7, 8, 9, 6, 3}});
  cases.push_back({"a grid, the goal a wall", grid({3}), 1, 3, {}});
  // Four short legs along the axis (cost 4 x 201 = 804) against two long
  // ones over (200, 300) (cost 2 x 722 = 1444). A first-in-first-out search
  // meets the goal first over the two long legs.
  cases.push_back({"long legs lose to many short ones",
                   MakeGraph({{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}, {200, 300}},
                             {{1, 2}, {1, 6}, {2, 3}, {3, 4}, {4, 5}, {6, 5}}),
                   1, 5, {1, 2, 3, 4, 5}});
  cases.push_back({"an unreachable goal", MakeGraph({{0, 0}, {10, 0}, {50, 0}, {60, 0}}, {{1, 2}, {3, 4}}), 1, 4, {}});
  cases.push_back({"from is to", MakeGraph({{0, 0}, {10, 0}}, {{1, 2}}), 1, 1, {}});
  cases.push_back({"a missing node", MakeGraph({{0, 0}, {10, 0}}, {{1, 2}}), 1, 7, {}});
  // Equal ways: the neighbour linked first wins.
  cases.push_back({"a diamond, upper link first", MakeGraph({{0, 0}, {10, -10}, {10, 10}, {20, 0}},
                                                            {{1, 2}, {1, 3}, {2, 4}, {3, 4}}),
                   1, 4, {1, 2, 4}});
  cases.push_back({"a diamond, lower link first", MakeGraph({{0, 0}, {10, -10}, {10, 10}, {20, 0}},
                                                            {{1, 3}, {1, 2}, {3, 4}, {2, 4}}),
                   1, 4, {1, 3, 4}});
  // A costly node (cost 100) on the straight way: the detour is cheaper.
  cases.push_back({"a costly node is gone round",
                   MakeGraph({{0, 0}, {10, 0, 100}, {20, 0}, {10, 10}}, {{1, 2}, {2, 3}, {1, 4}, {4, 3}}), 1, 3,
                   {1, 4, 3}});
  // 254 nodes in a line: every one of them.
  {
    std::vector<TNodeSpec> n;
    std::vector<std::pair<int, int>> l;
    std::vector<int> all;
    for (int i = 1; i <= 254; ++i) {
      n.push_back({float(i * 10), float((i % 2) * 5)});
      if (i > 1) l.push_back({i - 1, i});
      all.push_back(i);
    }
    cases.push_back({"254 nodes in a line", MakeGraph(n, l), 1, 254, all});
  }
  for (auto& c : cases) EXPECT_EQ(c.g.FindPath(c.from, c.to).WaypointList, c.want) << c.what;
}

// Nodes of sites that do not stand are avoided, not forbidden.
TEST(WalkGraphPath, UnbuiltNodesOnlyAsALastResort) {
  // 1 - 2(road) - 3 straight (cost 2 x 21), or round over 4 and 5 (cost 2 x 61).
  TWalkGraph g = MakeGraph({{0, 0}, {10, 0, 1, "road"}, {20, 0}, {0, 30}, {20, 30}},
                           {{1, 2}, {2, 3}, {1, 4}, {4, 5}, {5, 3}});
  auto update = [&](bool roadBuilt) {
    g.UpdateGraph([&](std::string_view n) { return roadBuilt && n == "road"; });
  };
  update(false);
  EXPECT_EQ(g.FindPath(1, 3).WaypointList, (std::vector<int>{1, 4, 5, 3}));
  update(true);
  EXPECT_EQ(g.FindPath(1, 3).WaypointList, (std::vector<int>{1, 2, 3}));
  // The way round closed by a wall: the unbuilt road is used after all.
  TWalkGraph walled = MakeGraph({{0, 0}, {10, 0, 1, "road"}, {20, 0}, {0, 30, 255}, {20, 30}},
                                {{1, 2}, {2, 3}, {1, 4}, {4, 5}, {5, 3}});
  walled.UpdateGraph([](std::string_view) { return false; });
  EXPECT_EQ(walled.FindPath(1, 3).WaypointList, (std::vector<int>{1, 2, 3}));
  // A way over one unbuilt node beats a shorter way over two.
  TWalkGraph two = MakeGraph({{0, 0}, {10, 0, 1, "a"}, {20, 0, 1, "b"}, {30, 0}, {0, 40, 1, "c"}, {30, 40}},
                             {{1, 2}, {2, 3}, {3, 4}, {1, 5}, {5, 6}, {6, 4}});
  two.UpdateGraph([](std::string_view) { return false; });
  EXPECT_EQ(two.FindPath(1, 4).WaypointList, (std::vector<int>{1, 5, 6, 4}));
}

// A search leaves nothing behind: the same question gives the same answer,
// after a failed search too.
TEST(WalkGraphPath, SearchesAreIndependent) {
  TWalkGraph g = MakeGraph({{0, 0}, {10, 0}, {20, 0}, {90, 0}}, {{1, 2}, {2, 3}});
  auto first = g.FindPath(1, 3).WaypointList;
  EXPECT_TRUE(g.FindPath(1, 4).Empty());
  EXPECT_EQ(g.FindPath(1, 3).WaypointList, first);
  EXPECT_EQ(first, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace velmora
