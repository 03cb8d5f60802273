// Where everything stands in the two villages: the building sites in file
// order, the ground the villagers may walk on, and the walk graph laid over
// it. The graph's plain nodes come from a jittered lattice over the open
// ground plus the fixed points the story and the camp rely on; links join
// near neighbours whose straight line stays on open ground.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "art.h"
#include "village/ground.h"
#include "village/village.h"
#include "village/village_layout.h"

namespace velmora::datagen::village {

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Hut: return "hut";
    case Kind::Hut2: return "hut2";
    case Kind::Hut3: return "hut3";
    case Kind::Tavern: return "tavern";
    case Kind::Center: return "center";
    case Kind::Market: return "market";
    case Kind::School: return "school";
    case Kind::Telescope: return "telescope";
    case Kind::Tower: return "tower";
    case Kind::Road: return "road";
    case Kind::Road2: return "road2";
    case Kind::Bridge: return "bridge";
  }
  return "";
}

namespace {

// Picture size and door point (relative to the top-left) of each class.
struct Shape {
  int w, h, dx, dy;
};
Shape ShapeOf(Kind k, bool snow) {
  switch (k) {
    case Kind::Hut: return {124, 112, 56, 102};
    case Kind::Hut2: return {136, 128, 60, 118};
    case Kind::Hut3: return {148, 146, 64, 136};
    case Kind::Tavern: return {176, 150, 80, 140};
    case Kind::Center: return {180, 130, 90, 65};
    case Kind::Market: return {176, 140, 80, 130};
    case Kind::School: return {160, 150, 72, 140};
    case Kind::Telescope: return {150, 170, 66, 160};
    case Kind::Tower: return {140, 180, 70, 172};
    case Kind::Bridge: return {220, 110, 110, 60};
    default: return {100, 50, 50, 25};
  }
  (void)snow;
}

bool Enterable(Kind k) {
  return k == Kind::Hut || k == Kind::Hut2 || k == Kind::Hut3 || k == Kind::Tavern || k == Kind::Market ||
         k == Kind::School || k == Kind::Telescope || k == Kind::Tower;
}

// A building whose door stands at (bx, by).
Site Building(const std::string& name, Kind k, const std::string& parent, int level, int cost, int bx, int by,
              bool snow) {
  Shape sh = ShapeOf(k, snow);
  Site s;
  s.name = name;
  s.kind = k;
  s.parent = parent;
  s.level = level;
  s.cost = cost;
  s.w = sh.w;
  s.h = sh.h;
  s.x = bx - sh.dx;
  s.y = by - sh.dy;
  s.cx = sh.w / 2 - 4;
  s.cy = sh.h / 2 + 6;
  s.door = {double(bx), double(by + 4)};
  // One family's colours through the whole chain (hut1, hut1_l2, hut1_l3).
  s.seed = HashText(name.substr(0, name.find("_l"))) ^ (snow ? 0x5A5A : 0);
  return s;
}

// A site placed by its top-left (centre plaza, bridge).
Site Placed(const std::string& name, Kind k, int level, int cost, int x, int y, bool snow) {
  Shape sh = ShapeOf(k, snow);
  Site s = Building(name, k, "", level, cost, x + sh.dx, y + sh.dy, snow);
  s.door = {};
  s.cx = sh.dx;
  s.cy = sh.dy;
  return s;
}

// A road along a track (door end first); its picture is the track's box.
Site Road(const std::string& name, Kind k, const std::string& parent, int connected, int level, int cost,
          std::vector<Pt> track) {
  Site s;
  s.name = name;
  s.kind = k;
  s.parent = parent;
  s.connected = connected;
  s.level = level;
  s.cost = cost;
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (auto p : track) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  const int m = 18;
  s.x = int(std::floor(x0)) - m;
  s.y = int(std::floor(y0)) - m;
  s.w = int(std::ceil(x1 - x0)) + 2 * m;
  s.h = int(std::ceil(y1 - y0)) + 2 * m;
  s.cx = s.w / 2;
  s.cy = s.h / 2;
  s.road = std::move(track);
  s.seed = HashText(name);
  return s;
}

// The paving of a road: same track, same rectangle.
Site Paving(const std::string& name, const Site& road, int level, int cost) {
  Site s = road;
  s.name = name;
  s.kind = Kind::Road2;
  s.parent = road.name;
  s.connected = 0;
  s.level = level;
  s.cost = cost;
  s.seed = HashText(name);
  return s;
}

// Chimney mouths, relative to the picture, by class (0,0 = none).
void SetChimney(Site& s, bool snow) {
  switch (s.kind) {
    case Kind::Hut: s.px = snow ? 0 : 0, s.py = 0; if (snow) { s.px = 86; s.py = 22; } break;
    case Kind::Hut2: s.px = 96; s.py = 16; break;
    case Kind::Hut3: s.px = 106; s.py = 8; break;
    case Kind::Tavern: s.px = 136; s.py = 14; break;
    case Kind::School: s.px = snow ? 118 : 0; s.py = snow ? 26 : 0; break;
    default: break;
  }
}

double Dist(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

// --- the graph ---------------------------------------------------------------

struct Builder {
  const Ground& ground;
  std::vector<Site>& sites;
  Graph g;

  // Is the straight line between two points on open ground (plain links)?
  bool ClearLine(Pt a, Pt b) const {
    int n = std::max(2, int(Dist(a, b) / 4));
    for (int i = 0; i <= n; ++i) {
      Pt p{a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n};
      if (!ground.Open(p.x, p.y)) return false;
      for (const auto& s : sites)
        if (Blocks(s, p)) return false;
    }
    return true;
  }
  static bool Blocks(const Site& s, Pt p) {
    if (s.kind == Kind::Road || s.kind == Kind::Road2 || s.kind == Kind::Center || s.kind == Kind::Bridge)
      return false;
    if (s.kind == Kind::Tower) {
      // A slim tower: people stand beside it.
      return p.x > s.x + s.w * 0.3 && p.x < s.x + s.w * 0.74 && p.y > s.y && p.y < s.y + s.h - 14;
    }
    // The body of the building: its picture less the margins and the shadow side.
    double x0 = s.x + s.w * 0.04, x1 = s.x + s.w * 0.86, y0 = s.y + s.h * 0.05, y1 = s.y + s.h - 4;
    return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1;
  }
  int Add(Pt p, int r, const std::string& owner) {
    Node n;
    n.x = int(std::lround(p.x));
    n.y = int(std::lround(p.y));
    n.radius = r;
    n.owner = owner;
    g.nodes.push_back(n);
    return int(g.nodes.size());
  }
  void Link(int a, int b) {
    if (a == b) return;
    for (auto& l : g.links)
      if ((l.first == a && l.second == b) || (l.first == b && l.second == a)) return;
    g.links.push_back({a, b});
  }
  Pt P(int id) const { return {double(g.nodes[id - 1].x), double(g.nodes[id - 1].y)}; }
  int Nearest(Pt p, const std::function<bool(const Node&)>& ok) const {
    int best = 0;
    double bd = 1e18;
    for (size_t i = 0; i < g.nodes.size(); ++i) {
      if (!ok(g.nodes[i])) continue;
      double d = Dist(p, {double(g.nodes[i].x), double(g.nodes[i].y)});
      if (d < bd) bd = d, best = int(i) + 1;
    }
    return best;
  }
};

// Plain nodes: the fixed ones (`fixed`, each with its wanted ID or 0) plus a
// lattice over the open ground, away from the fixed ones and from buildings.
// The IDs of the fixed points are honoured; lattice nodes fill the rest.
std::vector<Pt> Lattice(const Ground& ground, const std::vector<Site>& sites, const std::vector<Pt>& keep_away,
                        double x0, double x1, double y0, double y1, double step, unsigned seed) {
  std::vector<Pt> out;
  Rng rng(seed);
  int row = 0;
  for (double y = y0; y <= y1; y += step * 0.82, ++row) {
    for (double x = x0 + (row % 2) * step * 0.5; x <= x1; x += step) {
      Pt p{x + rng.Uniform(-step * 0.16, step * 0.16), y + rng.Uniform(-step * 0.12, step * 0.12)};
      p.x = std::round(p.x), p.y = std::round(p.y);
      bool ok = ground.Open(p.x, p.y) && ground.Open(p.x - 14, p.y) && ground.Open(p.x + 14, p.y) &&
                ground.Open(p.x, p.y - 12) && ground.Open(p.x, p.y + 12);
      for (const auto& s : sites) {
        Pt q{p.x, p.y};
        for (double dx : {-16.0, 0.0, 16.0})
          for (double dy : {-16.0, 0.0, 16.0}) ok = ok && !Builder::Blocks(s, {q.x + dx, q.y + dy});
      }
      for (auto k : keep_away) ok = ok && Dist(p, k) > step * 0.55;
      if (ok) out.push_back(p);
    }
  }
  return out;
}

// Joins plain nodes: each pair closer than `max_len` whose line stays on open
// ground, unless a third node lies between them and is joined to both
// (relative neighbourhood), which keeps the mesh sparse but whole.
void LinkPlain(Builder& b, double max_len) {
  int n = int(b.g.nodes.size());
  std::vector<std::vector<char>> can(n + 1, std::vector<char>(n + 1, 0));
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) {
      if (!b.g.nodes[i - 1].owner.empty() || !b.g.nodes[j - 1].owner.empty()) continue;
      if (Dist(b.P(i), b.P(j)) <= max_len && b.ClearLine(b.P(i), b.P(j))) can[i][j] = can[j][i] = 1;
    }
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) {
      if (!can[i][j]) continue;
      double d = Dist(b.P(i), b.P(j));
      bool between = false;
      for (int k = 1; k <= n && !between; ++k)
        between = k != i && k != j && can[i][k] && can[k][j] &&
                  std::max(Dist(b.P(i), b.P(k)), Dist(b.P(j), b.P(k))) < d * 0.97;
      if (!between) b.Link(i, j);
    }
}

// Places the plain nodes with the wanted IDs: `fixed` maps an ID to a point;
// free IDs take lattice points in order.
void PlacePlain(Builder& b, const std::map<int, Pt>& fixed, const std::vector<Pt>& lattice) {
  size_t li = 0;
  int last_fixed = fixed.empty() ? 0 : fixed.rbegin()->first;
  for (int id = 1; id <= last_fixed || li < lattice.size(); ++id) {
    auto it = fixed.find(id);
    if (it != fixed.end()) {
      b.Add(it->second, 10, "");
    } else if (li < lattice.size()) {
      b.Add(lattice[li++], 10, "");
    } else {
      std::fprintf(stderr, "datagen: village graph: too few lattice points for ID %d\n", id);
      b.Add({0, 0}, 10, "");
    }
  }
}

// Builds the plain part of the graph, dropping lattice points that end up
// cut off from the cave (narrow gaps between buildings), until every plain
// node hangs together.
Builder BuildPlain(const Ground& gr, std::vector<Site>& sites, const std::map<int, Pt>& fixed, std::vector<Pt> lat,
                   double max_len) {
  for (;;) {
    Builder b{gr, sites, {}};
    PlacePlain(b, fixed, lat);
    LinkPlain(b, max_len);
    int n = int(b.g.nodes.size());
    std::vector<std::vector<int>> nb(n + 1);
    for (auto [a, c] : b.g.links) nb[a].push_back(c), nb[c].push_back(a);
    std::vector<char> seen(n + 1, 0);
    std::vector<int> stack = {1};
    seen[1] = 1;
    while (!stack.empty()) {
      int a = stack.back();
      stack.pop_back();
      for (int c : nb[a])
        if (!seen[c]) seen[c] = 1, stack.push_back(c);
    }
    std::vector<Pt> keep;
    for (int id = 1; id <= n; ++id) {
      bool is_fixed = fixed.count(id) > 0;
      if (!is_fixed && seen[id]) keep.push_back(b.P(id));
    }
    if (keep.size() + fixed.size() == size_t(n) || keep.empty()) return b;
    lat = keep;
  }
}

// A site's nodes: the road's track (door end first) hangs off the nearest
// plain node to its far end; doors hang off the road's door end (or the
// nearest plain node for buildings without a road).
void AddSiteNodes(Builder& b) {
  std::map<std::string, int> door_anchor;  // chain root name -> node the doors hang off
  auto root = [&](const Site& s) {
    const Site* r = &s;
    for (;;) {
      const Site* p = nullptr;
      for (const auto& o : b.sites)
        if (o.name == r->parent) p = &o;
      if (!p || p->kind == Kind::Road) return r->name;
      if (!(Enterable(p->kind))) return r->name;
      r = p;
    }
  };
  auto plain = [](const Node& n) { return n.owner.empty(); };
  for (const auto& s : b.sites) {
    if (s.kind != Kind::Road) continue;
    // Track nodes between the door end and the far end; the door end itself
    // is the door node of the hut.
    int prev = 0;
    for (size_t i = 1; i < s.road.size(); ++i) {
      int id = b.Add(s.road[i], 9, s.name);
      if (prev) b.Link(prev, id);
      else door_anchor[s.parent] = id;
      prev = id;
    }
    Pt end = s.road.back();
    int to = b.Nearest(end, [&](const Node& n) { return plain(n) && b.ClearLine(end, {double(n.x), double(n.y)}); });
    b.Link(prev, to ? to : b.Nearest(end, plain));
  }
  for (const auto& s : b.sites) {
    if (!Enterable(s.kind)) continue;
    std::string r = root(s);
    int anchor;
    auto it = door_anchor.find(r);
    if (it != door_anchor.end()) {
      anchor = it->second;
    } else {
      anchor = b.Nearest(s.door, [&](const Node& n) {
        return plain(n) && b.ClearLine(s.door, {double(n.x), double(n.y)});
      });
      if (!anchor) anchor = b.Nearest(s.door, plain);
      door_anchor[r] = anchor;
    }
    int id = b.Add(s.door, 3, s.name + "_door");
    b.Link(anchor, id);
  }
}

std::vector<Pt> Ring(Pt c, double rx, double ry, int n, double start_deg) {
  std::vector<Pt> out;
  for (int i = 0; i < n; ++i) {
    double a = (start_deg + i * 360.0 / n) * M_PI / 180;
    out.push_back({std::round(c.x + rx * std::cos(a)), std::round(c.y + ry * std::sin(a))});
  }
  return out;
}

// --- the desert ----------------------------------------------------------------

Village MakeDesert() {
  Village v;
  v.snow = false;
  v.dir = std::string(kDesertFiles.folder) + "/";
  v.upgrades_path = std::string(kDesertFiles.upgrades);
  v.nodes_path = std::string(kDesertFiles.nodes);
  v.walkability_path = std::string(kDesertFiles.walkability);
  v.walk_offset = kDesertFiles.walkabilityOffsetX;
  v.walk_w = 1100;
  const bool S = false;
  auto& s = v.sites;
  const int pave_cost = 350;
  s.push_back(Building("hut1", Kind::Hut, "", 1, 100, 640, 300, S));
  s.push_back(Road("path1", Kind::Road, "hut1", 1, 1, 0, {{640, 306}, {628, 330}, {604, 352}}));
  s.push_back(Building("hut2", Kind::Hut, "", 2, 150, 100, 560, S));
  s.push_back(Road("path2", Kind::Road, "hut2", 1, 2, 0, {{100, 566}, {136, 578}, {172, 586}}));
  s.push_back(Building("hut3", Kind::Hut, "", 3, 200, 715, 482, S));
  s.push_back(Road("path3", Kind::Road, "hut3", 1, 3, 0, {{715, 488}, {702, 512}, {676, 530}}));
  s.push_back(Building("hut1_l2", Kind::Hut2, "hut1", 4, 250, 640, 300, S));
  s.push_back(Placed("center", Kind::Center, 5, 300, 380, 325, S));
  s.push_back(Building("hut4", Kind::Hut, "", 6, 250, 200, 400, S));
  s.push_back(Road("path4", Kind::Road, "hut4", 1, 6, 0, {{200, 406}, {204, 430}, {214, 452}}));
  s.push_back(Building("hut2_l2", Kind::Hut2, "hut2", 6, 300, 100, 560, S));
  for (int i = 1; i <= 4; ++i) {
    const Site* road = nullptr;
    for (const auto& o : s)
      if (o.name == "path" + std::to_string(i)) road = &o;
    s.push_back(Paving("pave" + std::to_string(i), *road, 7, pave_cost));
  }
  s.push_back(Building("hut3_l2", Kind::Hut2, "hut3", 7, 300, 715, 482, S));
  s.push_back(Building("tavern", Kind::Tavern, "", 8, 400, 432, 252, S));
  s.push_back(Building("hut1_l3", Kind::Hut3, "hut1_l2", 9, 400, 640, 300, S));
  s.push_back(Building("hut4_l2", Kind::Hut2, "hut4", 10, 350, 200, 400, S));
  s.push_back(Building("hut5", Kind::Hut, "", 10, 300, 322, 560, S));
  s.push_back(Road("path5", Kind::Road, "hut5", 1, 10, 0, {{322, 566}, {346, 580}, {372, 588}}));
  s.push_back(Paving("pave5", s.back(), 10, pave_cost));
  s.push_back(Building("hut2_l3", Kind::Hut3, "hut2_l2", 11, 450, 100, 560, S));
  s.push_back(Placed("bridge", Kind::Bridge, 12, 400, -70, 180, S));
  s.push_back(Building("hut3_l3", Kind::Hut3, "hut3_l2", 12, 450, 715, 482, S));
  s.push_back(Building("hut5_l2", Kind::Hut2, "hut5", 13, 350, 322, 560, S));
  s.push_back(Building("hut4_l3", Kind::Hut3, "hut4_l2", 14, 500, 200, 400, S));
  s.push_back(Building("hut5_l3", Kind::Hut3, "hut5_l2", 15, 500, 322, 560, S));
  for (auto& x : s) SetChimney(x, S);

  // Camp ring around the fire (470, 390); the story's fixed points.
  const Ground& gr = DesertGround();
  std::vector<Pt> ring = Ring({kDesertCampFire.x, kDesertCampFire.y}, 64, 52, int(kDesertCampNodes.size()), 0);
  v.camp.assign(kDesertCampNodes.begin(), kDesertCampNodes.end());
  std::map<int, Pt> fixed;
  for (size_t i = 0; i < ring.size(); ++i) fixed[v.camp[i]] = ring[i];
  const std::vector<Pt> story = {{262, 124}, {248, 146}, {400, 300}, {445, 555}, {470, 530}, {70, 380},
                                 {428, 282}};
  fixed[1] = story[0];  // the cave mouth
  int next_story = 2;
  for (size_t i = 1; i < story.size(); ++i) fixed[next_story++] = story[i];
  for (const auto& a : kDesertAnchors) v.anchors.push_back({a.x, a.y});
  std::vector<Pt> keep;
  for (auto& [id, p] : fixed) keep.push_back(p);
  // Streets through the narrow gaps between the buildings, then the lattice.
  std::vector<Pt> lat = {{600, 330}, {662, 332}, {728, 330}, {796, 336}, {110, 414}, {160, 418}, {210, 418}, {212, 478},
                         {214, 536}, {170, 590}, {240, 590}, {300, 592}, {362, 594}, {412, 588}};
  for (Pt p : lat) keep.push_back(p);
  for (Pt p : Lattice(gr, s, keep, 30, 1070, 150, 592, 62, 7)) lat.push_back(p);
  Builder b = BuildPlain(gr, s, fixed, lat, 96);
  // The bridge and the airship dock beyond it belong to the bridge.
  int prev = b.Nearest({110, 262}, [](const Node& n) { return n.owner.empty(); });
  for (Pt p : std::vector<Pt>{{122, 250}, {66, 258}, {10, 256}, {-42, 242}, {-88, 200}, {-90, 170}}) {
    int id = b.Add(p, 9, "bridge");
    b.Link(prev, id);
    prev = id;
  }
  int dock = prev;
  for (Pt p : std::vector<Pt>{{-150, 176}, {-160, 228}}) {
    int id = b.Add(p, 10, "bridge");
    b.Link(dock, id);
    dock = id;
  }
  AddSiteNodes(b);
  v.graph = b.g;
  return v;
}

// --- the snow ------------------------------------------------------------------

Village MakeSnow() {
  Village v;
  v.snow = true;
  v.dir = std::string(kSnowFiles.folder) + "/";
  v.upgrades_path = std::string(kSnowFiles.upgrades);
  v.nodes_path = std::string(kSnowFiles.nodes);
  v.walkability_path = std::string(kSnowFiles.walkability);
  v.walk_offset = kSnowFiles.walkabilityOffsetX;
  v.walk_w = 2100;
  const bool S = true;
  auto& s = v.sites;
  Site tower = Building("tower01", Kind::Tower, "", 16, 500, 115, 148, S);
  s.push_back(tower);
  s.push_back(Building("hut1", Kind::Hut, "", 0, 150, 660, 292, S));
  s.push_back(Road("path1", Kind::Road, "hut1", 1, 0, 0, {{660, 298}, {646, 322}, {622, 342}}));
  s.push_back(Building("hut2", Kind::Hut, "", 0, 200, 120, 470, S));
  s.push_back(Road("path2", Kind::Road, "hut2", 1, 0, 0, {{120, 476}, {150, 494}, {184, 500}}));
  s.push_back(Placed("center", Kind::Center, 16, 300, 419, 308, S));
  s.push_back(Building("hut3", Kind::Hut, "", 17, 250, 380, 568, S));
  s.push_back(Road("path3", Kind::Road, "hut3", 1, 17, 0, {{380, 574}, {350, 586}, {316, 588}}));
  s.push_back(Building("market", Kind::Market, "", 18, 350, 1120, 300, S));
  s.push_back(Building("hut1_l2", Kind::Hut2, "hut1", 19, 300, 660, 292, S));
  s.push_back(Building("school", Kind::School, "", 20, 400, -210, 530, S));
  s.push_back(Building("tavern", Kind::Tavern, "", 21, 400, 625, 574, S));
  s.push_back(Building("telescope", Kind::Telescope, "", 22, 500, 916, 214, S));
  s.push_back(Building("hut2_l2", Kind::Hut2, "hut2", 23, 350, 120, 470, S));
  s.push_back(Building("hut4", Kind::Hut, "", 24, 350, 1110, 500, S));
  s.push_back(Road("path4", Kind::Road, "hut4", 1, 24, 0, {{1110, 506}, {1084, 526}, {1056, 536}}));
  s.push_back(Building("hut3_l2", Kind::Hut2, "hut3", 25, 400, 380, 568, S));
  s.push_back(Building("hut1_l3", Kind::Hut3, "hut1_l2", 26, 450, 660, 292, S));
  s.push_back(Building("hut4_l2", Kind::Hut2, "hut4", 27, 400, 1110, 500, S));
  s.push_back(Building("hut2_l3", Kind::Hut3, "hut2_l2", 28, 450, 120, 470, S));
  s.push_back(Building("hut3_l3", Kind::Hut3, "hut3_l2", 29, 450, 380, 568, S));
  s.push_back(Building("hut4_l3", Kind::Hut3, "hut4_l2", 30, 500, 1110, 500, S));
  for (auto& x : s) SetChimney(x, S);

  const Ground& gr = SnowGround();
  std::vector<Pt> ring = Ring({kSnowCampFire.x, kSnowCampFire.y}, 72, 54, int(kSnowCampNodes.size()), 30);
  v.camp.assign(kSnowCampNodes.begin(), kSnowCampNodes.end());
  std::map<int, Pt> fixed;
  for (size_t i = 0; i < ring.size(); ++i) fixed[v.camp[i]] = ring[i];
  fixed[1] = {290, 190};  // the cave mouth
  // The guides' arrival and their points, Orbus, the strangers.
  const std::vector<Pt> story = {{-100, 250}, {-70, 262}, {72, 146}, {-270, 330}, {250, 350}, {285, 355}, {320, 350}};
  int id = 2;
  for (Pt p : story) {
    if (id == 5) ++id;
    fixed[id++] = p;
  }
  for (const auto& a : kSnowAnchors) v.anchors.push_back({a.x, a.y});
  std::vector<Pt> keep;
  for (auto& [k, p] : fixed) keep.push_back(p);
  std::vector<Pt> lat = {{262, 234}, {-250, 584}, {-140, 566}, {-110, 470}, {-330, 460}, {572, 590}, {688, 592}, {376, 588}, {806, 268}, {884, 270}, {962, 268}, {1030, 320}, {1130, 334}, {1215, 330}, {1222, 440}, {1180, 560}, {1018, 552}, {1112, 566}};
  for (Pt p : lat) keep.push_back(p);
  for (Pt p : Lattice(gr, s, keep, -540, 1650, 160, 590, 86, 11)) lat.push_back(p);
  Builder b = BuildPlain(gr, s, fixed, lat, 104);
  AddSiteNodes(b);
  v.graph = b.g;
  return v;
}

}  // namespace

const Village& Desert() {
  static const Village v = MakeDesert();
  return v;
}
const Village& Snow() {
  static const Village v = MakeSnow();
  return v;
}

}  // namespace velmora::datagen::village
