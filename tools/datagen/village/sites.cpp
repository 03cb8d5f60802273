// The files of both villages: upgrades.xml, the node files, every site
// picture with its companions and the walkability pictures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "art.h"
#include "manifest.h"
#include "village/ground.h"
#include "village/upgrade_file.h"
#include "village/walk_graph.h"
#include "village/village.h"

namespace velmora::datagen::village {

namespace {

// Builds a site picture path from the village dir, site name and layer suffix, e.g. dir "d/", name
// "hut" and suffix "_shadow" give "d/hut_shadow.png"; the Main layer's empty suffix gives
// "d/hut.png".
std::string Path(const Village& v, const Site& s, const char* suffix) { return v.dir + s.name + suffix + ".png"; }

const char* Suffix(Layer l) {
  switch (l) {
    case Layer::Main: return "";
    case Layer::Shadow: return "_shadow";
    case Layer::Over: return "_over";
    case Layer::Light: return "_light";
    case Layer::Light2: return "_light2";
    case Layer::Banner: return "_banner";
  }
  return "";
}

// Linear search that returns the first site with this name, or nullptr; CheckVillage uses it to
// confirm that parent names exist.
const Site* FindSite(const Village& v, const std::string& name) {
  for (const auto& s : v.sites)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace

// Writes one record per site in table order, with ids counting up from 1, so the third site gets
// id 3; the path is always the Main layer picture.
std::string UpgradesXml(const Village& v) {
  std::vector<TUpgradeDesc> list;
  int id = 1;
  for (const auto& s : v.sites) {
    TUpgradeDesc d;
    d.path = Path(v, s, "");
    d.x = float(s.x);
    d.y = float(s.y);
    d.cx = s.cx;
    d.cy = s.cy;
    d.px = s.px;
    d.py = s.py;
    d.type = KindName(s.kind);
    d.name = s.name;
    d.level = s.level;
    d.id = id++;
    d.parent = s.parent;
    d.connected = s.connected;
    d.cost = s.cost;
    list.push_back(d);
  }
  return WriteUpgradesFile(list);
}

std::string NodesFile(const Graph& g, std::string* error) {
  TWalkGraph w;
  // Nodes are created in vector order, which keeps the Graph rule that a node's ID is its index +
  // 1, so the link pairs can be passed through unchanged.
  for (const auto& n : g.nodes) w.Create(float(n.x), float(n.y), n.radius, int(n.cost), n.owner);
  for (auto [a, b] : g.links) w.CreateConnection(a, b);
  std::vector<uint8_t> bytes;
  // An empty result means the save failed; DeclareSites reports it with `error` as a fault.
  if (!w.Save(bytes, error)) return {};
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> CheckVillage(const Village& v) {
  std::vector<std::string> faults;
  const std::string which = v.snow ? "snow" : "desert";
  auto fail = [&](const std::string& what) { faults.push_back(which + " village: " + what); };
  const auto& nodes = v.graph.nodes;
  if (nodes.empty() || nodes.size() > 254) fail("node count " + std::to_string(nodes.size()));
  // The list is indexed by node ID, so slot 0 stays unused.
  std::vector<std::vector<int>> nb(nodes.size() + 1);
  for (auto [a, c] : v.graph.links) {
    nb[a].push_back(c);
    nb[c].push_back(a);
    double d = std::hypot(nodes[a - 1].x - nodes[c - 1].x, nodes[a - 1].y - nodes[c - 1].y);
    // Links longer than 110 px are faults; nodes at (0,0) and (66,88) are exactly 110 apart and
    // still pass.
    if (d > 110) fail("link " + std::to_string(a) + "-" + std::to_string(c) + " is " + std::to_string(int(d)) + " px");
  }
  // A camp ID is a fault when it is above the node count or names an owned node.
  for (int id : v.camp)
    if (id > int(nodes.size()) || !nodes[id - 1].owner.empty()) fail("camp node " + std::to_string(id));
  // The plain nodes are one piece.
  std::vector<int> seen(nodes.size() + 1, 0);
  // Depth-first walk from node 1 that only steps onto plain nodes, i.e. ones with an empty owner.
  // Any plain node it never reaches is reported below as cut off.
  std::vector<int> stack = {1};
  seen[1] = 1;
  while (!stack.empty()) {
    int a = stack.back();
    stack.pop_back();
    for (int c : nb[a])
      if (!seen[c] && nodes[c - 1].owner.empty()) seen[c] = 1, stack.push_back(c);
  }
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].owner.empty() && !seen[i + 1])
      fail("plain node " + std::to_string(i + 1) + " at " + std::to_string(nodes[i].x) + "," +
           std::to_string(nodes[i].y) + " is cut off");
  for (auto p : v.anchors) {
    bool near = false;
    // A story point counts as reached when any node lies within 20 px of it, inclusive.
    for (const auto& n : nodes) near = near || std::hypot(n.x - p.x, n.y - p.y) <= 20;
    if (!near) fail("no node near the story point " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
  }
  for (const auto& s : v.sites) {
    if (!s.parent.empty() && !FindSite(v, s.parent)) fail("site " + s.name + ": no parent " + s.parent);
    bool enter = s.kind == Kind::Hut || s.kind == Kind::Hut2 || s.kind == Kind::Hut3 || s.kind == Kind::Tavern ||
                 s.kind == Kind::Market || s.kind == Kind::School || s.kind == Kind::Telescope ||
                 s.kind == Kind::Tower;
    // Only enterable classes need a door, which is a node whose owner is "<site name>_door".
    if (!enter) continue;
    bool door = false;
    for (const auto& n : nodes) door = door || n.owner == s.name + "_door";
    if (!door) fail("site " + s.name + " has no door");
  }
  for (const auto& n : nodes)
    if (n.owner.empty() && !(v.snow ? SnowGround() : DesertGround()).Open(n.x, n.y))
      fail("plain node at " + std::to_string(n.x) + "," + std::to_string(n.y) + " is not on open ground");
  return faults;
}

void PaintWalkability(cairo_t* cr, const Village& v) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  // Shifts the drawing by walk_offset so that village coordinates land in picture coordinates;
  // with offset 40, a node at x 100 is painted at x 140.
  cairo_translate(cr, v.walk_offset, 0);
  cairo_set_source_rgb(cr, 1, 1, 1);
  const auto& n = v.graph.nodes;
  cairo_set_line_width(cr, 30);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // All links are queued as one path and stroked once, as 30 px white bands with round caps. A 25
  // px disc is then filled on every node.
  for (auto [a, c] : v.graph.links) {
    cairo_move_to(cr, n[a - 1].x, n[a - 1].y);
    cairo_line_to(cr, n[c - 1].x, n[c - 1].y);
  }
  cairo_stroke(cr);
  for (const auto& x : n) {
    cairo_arc(cr, x.x, x.y, 25, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

void DeclareSites(Manifest& m) {
  for (const Village* v : {&Desert(), &Snow()}) {
    // Check faults are recorded, but the files are still declared afterwards.
    for (auto& f : CheckVillage(*v)) m.faults.push_back(f);
    m.File(v->upgrades_path, UpgradesXml(*v));
    std::string error;
    std::string nodes = NodesFile(v->graph, &error);
    if (nodes.empty()) m.faults.push_back(v->nodes_path + ": " + error);
    // The node file is declared even when it came back empty.
    m.File(v->nodes_path, nodes);
    m.Loose(v->walkability_path, v->walk_w, v->walk_h).Jpeg(90).Paint([v](cairo_t* cr, int, int, int) {
      PaintWalkability(cr, *v);
    });
    for (const auto& s : v->sites)
      for (Layer l : {Layer::Main, Layer::Shadow, Layer::Over, Layer::Light, Layer::Light2, Layer::Banner}) {
        // Only layers that HasLayer accepts for this site and village get a picture.
        if (!HasLayer(s, v->snow, l)) continue;
        bool snow = v->snow;
        // `snow` and `l` are captured by value because the loop variables change. `s` is a
        // reference into the village's site table.
        m.Loose(Path(*v, s, Suffix(l)), s.w, s.h).Paint([&s, snow, l](cairo_t* cr, int, int, int) {
          PaintSite(cr, s, snow, l);
        });
      }
  }
}

}  // namespace velmora::datagen::village
