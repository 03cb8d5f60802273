// Fuzz target: the village walk graph file. A file either loads (and then
// writes out and reads back to the same graph, and searches between any
// two of its nodes end) or is refused with a reason, the graph unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "village/walk_graph.h"

using namespace velmora;

static void Check(bool ok) {
  if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TWalkGraph g;
  g.Create(1, 2, 3, 4, "before");
  std::string error;
  if (!g.Load(data, size, &error)) {
    Check(!error.empty());
    Check(g.Count() == 1 && g.Node(1)->ParentUpgrade == "before");
    return 0;
  }
  for (const TNode& n : g.Nodes()) {
    Check(n.MovementCost >= 0 && n.MovementCost <= kImpassableCost);
    for (int b : n.NeighbourList) Check(b >= 1 && b <= g.Count() && b != n.ID);
  }
  std::vector<uint8_t> out;
  if (g.Save(out)) {
    TWalkGraph back;
    Check(back.Load(out.data(), out.size(), &error));
    Check(back.Count() == g.Count());
    for (int id = 1; id <= g.Count(); ++id) {
      // The same links (their order follows the file's pairs).
      auto a = back.Node(id)->NeighbourList, b = g.Node(id)->NeighbourList;
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      Check(a == b);
      // Names without CR read back the same (a line drops its CR bytes).
      if (g.Node(id)->ParentUpgrade.find('\r') == std::string::npos)
        Check(back.Node(id)->ParentUpgrade == g.Node(id)->ParentUpgrade);
    }
  }
  g.UpdateGraph([](std::string_view n) { return n.size() % 2 == 0; });
  int n = g.Count();
  if (n > 0) {
    for (int k = 0; k < 8; ++k) {
      int a = 1 + (k * 7) % n, b = 1 + (k * 13 + 5) % n;
      TPath p = g.FindPath(a, b);
      if (!p.Empty()) {
        Check(p.WaypointList.front() == a && p.WaypointList.back() == b);
        for (size_t i = 1; i < p.WaypointList.size(); ++i) {
          const auto& nb = g.Node(p.WaypointList[i - 1])->NeighbourList;
          bool linked = false;
          for (int x : nb) linked = linked || x == p.WaypointList[i];
          Check(linked);
        }
      }
    }
    g.Find(0, 0);
  }
  return 0;
}
