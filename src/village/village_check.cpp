/*
 * Loads one village's data files and checks them for inconsistencies. LoadVillageData fills a
 * TVillageData, failing only when the site list or the graph cannot be read, and pre-counts each
 * site picture's opaque pixels so the check itself loads no images. CheckVillageData runs TChecker
 * over that record: nine passes in fixed order each append readable messages, prefixed with the
 * village name, to one list, and no pass stops the others. Sites are looked up by exact name
 * through byName_, while the duplicate test ignores case.
 */
#include "village/village_check.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>

#include "content/data_file.h"
#include "core/bytes.h"
#include "core/stream.h"
#include "village/village_layout.h"

namespace velmora {

namespace {

// Classes villagers go into: each needs a door.
bool Enterable(std::string_view c) {
  return IsHutClass(c) || c == kUpgradeTavern || c == kUpgradeMarket || c == kUpgradeSchool ||
         c == kUpgradeTelescope || c == kUpgradeTower;
}

// Suffixes tried against every site's base name in Companions; the bare "_" is among them.
const char* const kCompanions[] = {"_shadow", "_light", "_light2", "_banner", "_over", "_"};

// Lower-cased file name without folder and extension: "data/img/Hut1.png" gives "hut1".
std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = file.rfind('.');
  return Lower(dot == std::string::npos ? file : file.substr(0, dot));
}

// The site names a node's owner mentions ("" for a plain node; a door
// stands for its site; "a,b" for either).
std::vector<std::string> OwnerSites(const TNode& n) {
  std::vector<std::string> out;
  if (n.ParentUpgrade.empty()) return out;
  // Only the first comma splits; anything after it stays in the second name.
  size_t comma = n.ParentUpgrade.find(',');
  if (comma != std::string::npos) {
    out.push_back(n.ParentUpgrade.substr(0, comma));
    out.push_back(n.ParentUpgrade.substr(comma + 1));
    return out;
  }
  std::string site;
  // IsDoor hands back the door's site through the pointer, so a door node counts as owned by that
  // site.
  out.push_back(n.IsDoor(&site) ? site : n.ParentUpgrade);
  return out;
}

class TChecker {
 public:
  explicit TChecker(const TVillageData& d) : d_(d) {
    village_ = d.kind == kVillageSnow ? "snow" : "desert";
    // On duplicate names emplace keeps the first index, so Find returns the earliest site with
    // that exact spelling.
    for (size_t i = 0; i < d.sites.size(); ++i) byName_.emplace(d.sites[i].name, int(i));
  }

  std::vector<std::string> Run() {
    Names();
    Relations();
    Companions();
    Story();
    Doors();
    GraphFile();
    Reach();
    Walkability();
    Pictures();
    return out_;
  }

 private:
  void Site(const TUpgradeDesc& s, const std::string& what) { out_.push_back(village_ + ": site " + s.name + ": " + what); }
  void Node(const TNode& n, const std::string& what) {
    out_.push_back(village_ + ": node " + std::to_string(n.ID) + " (" +
                   (n.ParentUpgrade.empty() ? std::string("plain") : n.ParentUpgrade) + "): " + what);
  }
  void Village(const std::string& what) { out_.push_back(village_ + ": " + what); }

  const TUpgradeDesc* Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &d_.sites[size_t(it->second)];
  }

  // 1. Names and parents.
  void Names() {
    std::map<std::string, std::string> seen;  // lower-case name -> first spelling
    for (const TUpgradeDesc& s : d_.sites) {
      if (s.name.empty()) {
        out_.push_back(village_ + ": the site of " + s.path + " has no name");
        continue;
      }
      // Keyed in lower case, so "Hut1" after "hut1" is reported, naming the first spelling.
      auto [it, fresh] = seen.emplace(Lower(s.name), s.name);
      if (!fresh) Site(s, "the name is taken already (by " + it->second + ", ignoring case)");
      if (s.name.find_first_of(" \t,") != std::string::npos) Site(s, "the name holds a blank or a comma");
      if (Lower(s.name).find("_door") != std::string::npos) Site(s, "the name holds \"_door\"");
      if (!s.parent.empty() && !Find(s.parent)) Site(s, "its parent \"" + s.parent + "\" names no site");
    }
  }

  // 2. Connected children and second-stage roads.
  void Relations() {
    // -1 until the first road2 is seen; each later road2 is compared with the cost of the one
    // before it.
    int road2Cost = -1;
    for (const TUpgradeDesc& s : d_.sites) {
      // A connected site passes only as a road costing 0; any other type or a non-zero cost is
      // reported.
      if (s.connected != 0 && (s.type != kUpgradeRoad || s.cost != 0))
        Site(s, "a connected site must be a road costing 0 (is " + s.type + ", cost " + std::to_string(s.cost) + ")");
      if (s.type != kUpgradeRoad2) continue;
      const TUpgradeDesc* p = Find(s.parent);
      if (!p || p->type != kUpgradeRoad) Site(s, "a second-stage road needs a road as its parent");
      if (s.connected != 0) Site(s, "a second-stage road must not be connected");
      if (d_.kind == kVillageSnow) Site(s, "no second-stage roads in the snow");
      if (road2Cost >= 0 && s.cost != road2Cost) Site(s, "every second-stage road costs the same");
      road2Cost = s.cost;
    }
  }

  // 3. Companion and mask names.
  void Companions() {
    std::set<std::string> bases;
    for (const TUpgradeDesc& s : d_.sites) bases.insert(BaseOf(s.path));
    for (const TUpgradeDesc& s : d_.sites) {
      std::string b = BaseOf(s.path);
      for (const char* c : kCompanions)
        if (bases.count(b + c)) Site(s, "another site's picture " + b + c + " would read as its " + c + " picture");
    }
  }

  int Level(const TUpgradeDesc& s) const { return s.level; }
  // The highest level on the way to the root (the site itself included).
  int ChainLevel(const TUpgradeDesc& s) const {
    int lv = s.level;
    const TUpgradeDesc* at = &s;
    // guard allows at most one step more than the site count, so a parent cycle such as a → b → a
    // ends instead of looping.
    for (size_t guard = 0; guard <= d_.sites.size() && !at->parent.empty(); ++guard) {
      at = Find(at->parent);
      if (!at) break;
      lv = std::max(lv, at->level);
    }
    return lv;
  }

  // 4. What the story needs.
  void Story() {
    if (d_.kind == kVillageDesert) {
      const TUpgradeDesc* b = Find(std::string(kDesertBridgeSite));
      if (!b || b->type != kUpgradeBridge) Village("no site \"bridge\" of class bridge");
      else if (b->level > 13) Site(*b, "offered too late (level " + std::to_string(b->level) + ", at most 13)");
    } else {
      const TUpgradeDesc* t = Find(std::string(kSnowTowerSite));
      if (!t || t->type != kUpgradeTower) Village("no site \"tower01\" of class tower");
    }
    // Stages where PLAY waits for a construction: something new to build.
    int first = d_.kind == kVillageSnow ? 19 : 2, last = d_.kind == kVillageSnow ? 23 : 12;
    for (int stage = first; stage <= last; ++stage) {
      bool any = false;
      for (const TUpgradeDesc& s : d_.sites)
        if (s.type != kUpgradeRoad && s.type != kUpgradeRoad2 && s.level == stage - 1 && ChainLevel(s) <= stage - 1)
          any = true;
      if (!any) Village("stage " + std::to_string(stage) + " offers nothing new to build (a site with level " +
                        std::to_string(stage - 1) + ")");
    }
    if (d_.kind == kVillageSnow) {
      // After the landing the player holds 500 coins.
      std::vector<int> costs;
      // The two cheapest non-road, non-tower sites of level 16 or below are summed; having fewer
      // than two such sites fails as well.
      for (const TUpgradeDesc& s : d_.sites)
        if (s.level <= 16 && s.type != kUpgradeRoad && s.type != kUpgradeTower) costs.push_back(s.cost);
      std::sort(costs.begin(), costs.end());
      if (costs.size() < 2 || costs[0] + costs[1] > 500)
        Village("two sites offered at the landing (level <= 16) must cost 500 coins or less together");
    }
  }

  // 5. Doors.
  void Doors() {
    std::set<std::string> doors;
    std::string site;
    for (const TNode& n : d_.graph.Nodes())
      if (n.IsDoor(&site)) doors.insert(site);
    for (const TUpgradeDesc& s : d_.sites) {
      if (!Enterable(s.type)) continue;
      // A site passes with its own door or its parent's; a site extending hut1 may use hut1_door.
      if (!doors.count(s.name) && !(s.parent.size() && doors.count(s.parent)))
        Site(s, "no door node (" + s.name + "_door" + (s.parent.empty() ? "" : " or " + s.parent + "_door") + ")");
    }
  }

  // 6. The graph file.
  void GraphFile() {
    const auto& b = d_.graphBytes;
    // The last two bytes must both be 0xff; a file shorter than two bytes fails too.
    if (b.size() < 2 || b[b.size() - 1] != 0xff || b[b.size() - 2] != 0xff)
      Village("the graph file does not end with ff ff");
    int n = d_.graph.Count();
    if (n < 1 || n > kMaxGraphNodes) Village("the graph has " + std::to_string(n) + " nodes (1 .. 254)");
    // Generic lambda so the snow and desert camp lists share one check.
    auto check = [&](auto camp) {
      for (int id : camp) {
        const TNode* node = d_.graph.Node(id);
        if (!node) Village("camp node " + std::to_string(id) + " is missing");
        else if (!node->ParentUpgrade.empty()) Node(*node, "a camp node must be plain");
      }
    };
    if (d_.kind == kVillageSnow) check(kSnowCampNodes);
    else check(kDesertCampNodes);
    for (const TNode& node : d_.graph.Nodes())
      for (const std::string& s : OwnerSites(node))
        if (!Find(s)) Node(node, "its owner \"" + s + "\" names no site");
    for (const TNode& node : d_.graph.Nodes())
      if (node.MovementCost >= kImpassableCost) Node(node, "a wall (cost 255 or more)");
  }

  // The sites that stand whenever `name` stands: itself, its ancestors and
  // the connected children of all of them.
  std::set<std::string> StandingWith(const std::string& name) const {
    // Breadth-first over names, following parents upward and the connected children of every name
    // reached; insert's result skips names already seen, so cycles and shared ancestors end.
    std::set<std::string> with;
    std::deque<std::string> todo{name};
    while (!todo.empty()) {
      std::string s = todo.front();
      todo.pop_front();
      if (!with.insert(s).second) continue;
      if (const TUpgradeDesc* d = Find(s); d && !d->parent.empty()) todo.push_back(d->parent);
      for (const TUpgradeDesc& c : d_.sites)
        if (c.connected != 0 && c.parent == s) todo.push_back(c.name);
    }
    return with;
  }

  // 7. Plain backbone, site nodes hanging off it, anchors.
  void Reach() {
    const auto& nodes = d_.graph.Nodes();
    if (nodes.empty()) return;
    // The plain backbone: one piece over plain links only.
    std::vector<char> plainSeen(nodes.size() + 1, 0);
    int start = 0;
    // The backbone grows from the first plain node in graph order, over links between plain nodes
    // only.
    for (const TNode& n : nodes)
      if (n.ParentUpgrade.empty()) {
        start = n.ID;
        break;
      }
    if (start) {
      std::deque<int> q{start};
      plainSeen[size_t(start)] = 1;
      while (!q.empty()) {
        const TNode& n = *d_.graph.Node(q.front());
        q.pop_front();
        for (int b : n.NeighbourList)
          if (!plainSeen[size_t(b)] && d_.graph.Node(b)->ParentUpgrade.empty()) {
            plainSeen[size_t(b)] = 1;
            q.push_back(b);
          }
      }
      // Any plain node not reached from that start lies in a separate plain piece.
      for (const TNode& n : nodes)
        if (n.ParentUpgrade.empty() && !plainSeen[size_t(n.ID)])
          Node(n, "a plain node off the plain backbone (reached only through sites' nodes, or not at all)");
    } else {
      Village("the graph has no plain node");
    }
    // Each site node reaches the backbone through nodes walkable whenever
    // its site stands.
    for (const TNode& n : nodes) {
      std::vector<std::string> owners = OwnerSites(n);
      if (owners.empty()) continue;
      bool reached = false;
      // For a node shared by two sites ("a,b") it is enough that one owner's standing set reaches
      // the backbone.
      for (const std::string& owner : owners) {
        std::set<std::string> with = StandingWith(owner);
        // A node is passable for this owner when it is plain or owned by any site that stands
        // together with the owner.
        auto open = [&](const TNode& m) {
          if (m.ParentUpgrade.empty()) return true;
          for (const std::string& o : OwnerSites(m))
            if (with.count(o)) return true;
          return false;
        };
        std::vector<char> seen(nodes.size() + 1, 0);
        std::deque<int> q{n.ID};
        seen[size_t(n.ID)] = 1;
        // The search stops at the first plain node that belongs to the backbone.
        while (!q.empty() && !reached) {
          const TNode& m = *d_.graph.Node(q.front());
          q.pop_front();
          if (m.ParentUpgrade.empty() && plainSeen[size_t(m.ID)]) reached = true;
          for (int b : m.NeighbourList)
            if (!seen[size_t(b)] && open(*d_.graph.Node(b))) {
              seen[size_t(b)] = 1;
              q.push_back(b);
            }
        }
        if (reached) break;
      }
      if (!reached) Node(n, "does not reach the plain backbone through nodes that stand with its site");
    }
    // Story anchor points.
    auto anchors = [&](auto list) {
      for (const TVillagePoint& p : list) {
        bool covered = false;
        for (const TNode& n : nodes) {
          double dx = n.x - p.x, dy = n.y - p.y;
          // Distances are compared squared, in double, so no square root is needed.
          if (dx * dx + dy * dy > double(kAnchorReach) * kAnchorReach) continue;
          // An anchor with no owner needs a nearby backbone node; one with an owner needs a node
          // whose ParentUpgrade equals that owner exactly, so a shared "a,b" node does not count
          // for a.
          if (p.owner.empty() ? (n.ParentUpgrade.empty() && plainSeen[size_t(n.ID)]) : n.ParentUpgrade == p.owner)
            covered = true;
        }
        if (!covered)
          Village("no " + (p.owner.empty() ? std::string("plain backbone") : std::string(p.owner)) + " node within " +
                  std::to_string(int(kAnchorReach)) + " px of the " + std::string(p.what) + " at (" +
                  std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")");
      }
    };
    if (d_.kind == kVillageSnow) anchors(kSnowAnchors);
    else anchors(kDesertAnchors);
  }

  // 8. Nodes on walkable ground.
  void Walkability() {
    if (!d_.walkability) {
      Village("the walkability picture is missing");
      return;
    }
    const TPixmap& p = *d_.walkability;
    for (const TNode& n : d_.graph.Nodes()) {
      // Node positions are floored to pixels; only x is shifted by the village's picture offset.
      int px = int(std::floor(n.x)) + d_.walkabilityOffsetX, py = int(std::floor(n.y));
      if (px < 0 || py < 0 || px >= p.Width() || py >= p.Height()) {
        // Site nodes outside the picture are skipped silently; only plain ones are reported.
        if (n.ParentUpgrade.empty()) Node(n, "outside the walkability picture");
        continue;
      }
      uint32_t c = p.ReadPixel(px, py);
      // A pixel whose R+G+B sum is 60 or less counts as black: (20,20,20) fails, (21,20,20)
      // passes.
      if (PixelR(c) + PixelG(c) + PixelB(c) <= 60)
        Node(n, "on a black pixel of the walkability picture at (" + std::to_string(int(n.x)) + "," +
                    std::to_string(int(n.y)) + ")");
    }
  }

  // 9. Pictures.
  void Pictures() {
    for (size_t i = 0; i < d_.sites.size(); ++i) {
      // -1 when no entry was recorded for the site or its picture did not open.
      int opaque = i < d_.opaquePixels.size() ? d_.opaquePixels[i] : -1;
      if (opaque < 0) Site(d_.sites[i], "its picture " + d_.sites[i].path + " does not open");
      else if (opaque == 0) Site(d_.sites[i], "its picture has no opaque pixel (it could never be hovered)");
    }
  }

  const TVillageData& d_;
  std::string village_;
  std::map<std::string, int> byName_;
  std::vector<std::string> out_;
};

}  // namespace

bool LoadVillageData(int kind, TVillageData& out, std::string& error) {
  const TVillageFiles& f = VillageFiles(kind);
  // Reset first, so after a failed load the record is partly filled rather than holding the
  // caller's old data.
  out = TVillageData();
  out.kind = kind;
  out.walkabilityOffsetX = f.walkabilityOffsetX;
  TStreamRef s = OpenDataFile(std::string(f.upgrades));
  // The comma expression sets the message and returns false in one statement.
  if (!s) return error = std::string(f.upgrades) + " not found", false;
  if (!ReadUpgradesFile(*s, out.sites, &error)) return error = std::string(f.upgrades) + ": " + error, false;
  TStreamRef g = OpenDataFile(std::string(f.nodes));
  if (!g) return error = std::string(f.nodes) + " not found", false;
  out.graphBytes = g->ReadAll();
  if (!out.graph.Load(out.graphBytes.data(), out.graphBytes.size(), &error))
    return error = std::string(f.nodes) + ": " + error, false;
  // A missing walkability picture is not a load error; Walkability reports it.
  if (TStreamRef w = OpenDataFile(std::string(f.walkability))) out.walkability = TPixmap::Load(*w);
  for (const TUpgradeDesc& site : out.sites) {
    TPixmapRef p;
    if (TStreamRef ps = OpenDataFile(site.path)) p = TPixmap::Load(*ps);
    int opaque = -1;
    if (p) {
      opaque = 0;
      for (int y = 0; y < p->Height(); ++y)
        for (int x = 0; x < p->Width(); ++x)
          if (PixelA(p->Row(y)[x]) > 100) ++opaque;
    }
    out.opaquePixels.push_back(opaque);
  }
  return true;
}

// A fresh checker per call; it keeps a reference to d, which only needs to live for this call.
std::vector<std::string> CheckVillageData(const TVillageData& d) { return TChecker(d).Run(); }

}  // namespace velmora
