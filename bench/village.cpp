// Village speed: a villager's path search across the whole snow graph (the
// larger village), from the generated data set when it is there
// (VELMORA_DATA_ROOT, else ./data), else on a stand-in graph of the same
// size and shape (about 100 nodes over 2,100 px, with unbuilt sites).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "content/data_file.h"
#include "village/village_layout.h"
#include "village/walk_graph.h"

using namespace velmora;

namespace {

// 14 x 7 crossings 150 px apart, a few missing, every third column's
// middle row owned by an unbuilt site.
TWalkGraph StandIn() {
  TWalkGraph g;
  const int cols = 14, rows = 7;
  std::vector<int> id(cols * rows, 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      if ((r * 5 + c * 3) % 11 == 0 && c != 0 && c != cols - 1) continue;
      std::string owner = (c % 3 == 1 && r == 3) ? "bridge" : "";
      id[size_t(r * cols + c)] = g.Create(float(-374 + c * 150), float(120 + r * 70), 10, 1, owner);
    }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      int a = id[size_t(r * cols + c)];
      if (!a) continue;
      if (c + 1 < cols && id[size_t(r * cols + c + 1)]) g.CreateConnection(a, id[size_t(r * cols + c + 1)]);
      if (r + 1 < rows && id[size_t((r + 1) * cols + c)]) g.CreateConnection(a, id[size_t((r + 1) * cols + c)]);
    }
  g.UpdateGraph([](std::string_view) { return false; });
  return g;
}

struct TGraphCase {
  TWalkGraph graph;
  int from = 0, to = 0;
  std::string source;
};

TGraphCase SnowGraph() {
  TGraphCase c;
  const char* root = std::getenv("VELMORA_DATA_ROOT");
  SetDataRoot(root ? root : "data");
  TStreamRef s = OpenDataFile(std::string(kSnowFiles.nodes));
  if (s && c.graph.Load(*s) && c.graph.Count() > 1) {
    c.source = "snow graph of the data set";
    c.graph.UpdateGraph([](std::string_view) { return false; });  // nothing built: the longest detours
  } else {
    c.graph = StandIn();
    c.source = "stand-in graph";
  }
  // From the leftmost to the rightmost node.
  for (const TNode& n : c.graph.Nodes()) {
    if (!c.from || n.x < c.graph.Node(c.from)->x) c.from = n.ID;
    if (!c.to || n.x > c.graph.Node(c.to)->x) c.to = n.ID;
  }
  return c;
}

void BM_PathAcrossSnow(benchmark::State& state) {
  static TGraphCase c = SnowGraph();
  size_t len = 0;
  for (auto _ : state) {
    TPath p = c.graph.FindPath(c.from, c.to);
    len = p.WaypointList.size();
    benchmark::DoNotOptimize(p);
  }
  state.SetLabel(c.source + ", " + std::to_string(c.graph.Count()) + " nodes, path of " + std::to_string(len));
}
BENCHMARK(BM_PathAcrossSnow)->Unit(benchmark::kMicrosecond);

void BM_NearestNode(benchmark::State& state) {
  static TGraphCase c = SnowGraph();
  float x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(c.graph.Find(x, 300));
    x = x > 1700 ? -500 : x + 37;
  }
}
BENCHMARK(BM_NearestNode);

}  // namespace

BENCHMARK_MAIN();
