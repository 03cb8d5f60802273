// The village data check: both generated villages pass it, and a fixture
// village broken in one way at a time fails with a message that names the
// site or node at fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/data_file.h"
#include "village/village_check.h"
#include "village/village_layout.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// VELMORA_DATA_ROOT overrides the location; otherwise the data directory under VELMORA_BINARY_DIR
// is used.
fs::path DataRoot() {
  if (const char* e = std::getenv("VELMORA_DATA_ROOT")) return e;
  return fs::path(VELMORA_BINARY_DIR) / "data";
}

// One problem per line, indented two spaces, for the failure messages.
std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += "  " + x + "\n";
  return s;
}

// The generated villages. A village whose site list is not in the data set
// yet is skipped.
TEST(VillageData, BothVillagesPassTheChecks) {
  // Without res.xml there is no generated data set, so the test is skipped rather than failed.
  if (!fs::exists(DataRoot() / "res.xml")) GTEST_SKIP() << "no generated data set at " << DataRoot();
  // Points data loading at this root and clears files opened before; both are undone at the end,
  // so later tests start without this root.
  SetDataRoot(DataRoot().string());
  ResetDataFiles();
  int checked = 0;
  for (int kind : {kVillageDesert, kVillageSnow}) {
    SCOPED_TRACE(kind == kVillageDesert ? "desert" : "snow");
    // A village whose site list cannot be opened is skipped; only loaded villages count towards
    // checked.
    if (!OpenDataFile(std::string(VillageFiles(kind).upgrades))) continue;
    TVillageData d;
    std::string err;
    ASSERT_TRUE(LoadVillageData(kind, d, err)) << err;
    auto problems = CheckVillageData(d);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    ++checked;
  }
  ResetDataFiles();
  SetDataRoot("");
  // If neither village loaded, the test reports a skip, not a pass.
  if (checked == 0) GTEST_SKIP() << "no village in the data set yet";
}

// A small desert that passes every check: a hut (with its path and door)
// new in each of stages 2-12, the bridge with the dock behind it, the plain
// backbone through every story point and the camp.
TVillageData GoodDesert() {
  TVillageData d;
  d.kind = kVillageDesert;
  // Each site's picture path is built from its name, so the picture-name checks see name.png.
  auto site = [&](std::string name, std::string type, std::string parent, int connected, int level, int cost) {
    TUpgradeDesc s;
    s.path = "data/img/villages/desert/" + name + ".png";
    s.name = std::move(name);
    s.type = std::move(type);
    s.parent = std::move(parent);
    s.connected = connected;
    s.level = level;
    s.cost = cost;
    d.sites.push_back(s);
  };
  TWalkGraph& g = d.graph;
  // Plain nodes on every story point, then more plain nodes up to 45.
  for (const TVillagePoint& p : kDesertAnchors)
    if (p.owner.empty()) g.Create(p.x, p.y, 8, 1, "");
  while (g.Count() < 45) g.Create(float(100 + g.Count() * 15), 450, 8, 1, "");
  // Links nodes 1 to 45, all plain, into one chain, the backbone; node IDs start at 1.
  for (int i = 1; i < 45; ++i) g.CreateConnection(i, i + 1);
  // Stage s adds a hut of level s - 1 and its road, whose node hangs off backbone node 30 + s with
  // the door behind it. Nodes are numbered in creation order, so the path of stage s gets ID 2s +
  // 42 and its door 2s + 43: path8 is node 58, path9 is node 60 at (370,500), and the stage 12
  // door is node 67.
  for (int s = 2; s <= 12; ++s) {
    std::string n = std::to_string(s);
    site("hut" + n, "hut", "", 0, s - 1, 100);
    site("path" + n, "road", "hut" + n, 1, s - 1, 0);
    int path = g.Create(float(100 + s * 30), 500, 8, 1, "path" + n);
    int door = g.Create(float(100 + s * 30), 520, 3, 1, "hut" + n + "_door");
    g.CreateConnection(30 + s, path);
    g.CreateConnection(path, door);
  }
  site("bridge", "bridge", "", 0, 12, 400);
  // The two bridge nodes become 68 and 69, hanging off backbone node 1, so any node added later
  // starts at ID 70.
  int b1 = g.Create(-80, 170, 8, 1, "bridge");
  int b2 = g.Create(-100, 170, 8, 1, "bridge");
  g.CreateConnection(1, b1);
  g.CreateConnection(b1, b2);
  // graphBytes is the saved form the check reads beside the graph; every case that changes the
  // graph saves it again so the two agree.
  g.Save(d.graphBytes);
  d.walkability = TPixmap::Create(1100, 600);
  // An all-white walkability picture, so no node inside it is on a black pixel.
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 1100; ++x) d.walkability->WritePixel(x, y, PackARGB(255, 255, 255, 255));
  // One opaque count per site, in the order of sites; a case that adds a site adds a count with
  // it.
  d.opaquePixels.assign(d.sites.size(), 100);
  return d;
}

// Returns nullptr when no site has the name; the cases dereference it at once, so they name only
// sites GoodDesert makes.
TUpgradeDesc* SiteNamed(TVillageData& d, const std::string& name) {
  for (auto& s : d.sites)
    if (s.name == name) return &s;
  return nullptr;
}

// Returns the first node with that owner, or 0, which no node has.
int NodeOwnedBy(TVillageData& d, const std::string& owner) {
  for (const TNode& n : d.graph.Nodes())
    if (n.ParentUpgrade == owner) return n.ID;
  return 0;
}

// Rebuilds the graph with one node's owner changed (nodes are values of
// the graph; the file is rewritten as the generator would).
void SetOwner(TVillageData& d, int id, const std::string& owner) {
  // Recreating the nodes in their old order keeps every ID, and each link is taken again from the
  // neighbour lists.
  TWalkGraph g;
  for (const TNode& n : d.graph.Nodes()) g.Create(n.x, n.y, n.Radius, n.MovementCost, n.ID == id ? owner : n.ParentUpgrade);
  for (const TNode& n : d.graph.Nodes())
    for (int b : n.NeighbourList) g.CreateConnection(n.ID, b);
  d.graph = std::move(g);
  d.graph.Save(d.graphBytes);
}

TEST(VillageCheck, AGoodVillagePasses) {
  auto problems = CheckVillageData(GoodDesert());
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(VillageCheck, EachFaultIsNamed) {
  struct Case {
    const char* what;
    std::function<void(TVillageData&)> breakIt;
    std::string want;  // a message holding this
  } cases[] = {
      {"a missing parent", [](TVillageData& d) { SiteNamed(d, "hut5")->parent = "hut99"; },
       "desert: site hut5: its parent \"hut99\" names no site"},
      {"a second-stage road without a road parent",
       [](TVillageData& d) {
         // A copy of path3 under a new name and class, whose parent hut3 is a hut rather than a
         // road.
         TUpgradeDesc p = *SiteNamed(d, "path3");
         p.name = "pave3";
         p.type = "road2";
         p.parent = "hut3";
         p.connected = 0;
         p.cost = 350;
         p.path = "data/img/villages/desert/pave3.png";
         d.sites.push_back(p);
         d.opaquePixels.push_back(100);
       },
       "desert: site pave3: a second-stage road needs a road as its parent"},
      {"a door missing", [](TVillageData& d) { SetOwner(d, NodeOwnedBy(d, "hut7_door"), "path7"); },
       "desert: site hut7: no door node (hut7_door)"},
      {"a plain node behind a site",
       [](TVillageData& d) {
         // This becomes node 70, a plain node reached only through path4's node, not along the
         // backbone.
         int behind = d.graph.Create(400, 560, 8, 1, "");
         d.graph.CreateConnection(NodeOwnedBy(d, "path4"), behind);
         d.graph.Save(d.graphBytes);
       },
       "desert: node 70 (plain): a plain node off the plain backbone"},
      {"a node on a black pixel",
       [](TVillageData& d) {
         const TNode* n = d.graph.Node(NodeOwnedBy(d, "path9"));
         // Darkens the single pixel under path9's node, (370,500).
         d.walkability->WritePixel(int(n->x), int(n->y), PackARGB(255, 20, 20, 20));
       },
       "desert: node 60 (path9): on a black pixel of the walkability picture at (370,500)"},
      {"a name collision",
       [](TVillageData& d) {
         TUpgradeDesc c = *SiteNamed(d, "bridge");
         // HUT3 differs from the existing hut3 only in case.
         c.name = "HUT3";
         c.type = "center";
         c.path = "data/img/villages/desert/centre.png";
         d.sites.push_back(c);
         d.opaquePixels.push_back(100);
       },
       "desert: site HUT3: the name is taken already (by hut3, ignoring case)"},
      {"a companion name collision",
       [](TVillageData& d) { SiteNamed(d, "hut6")->path = "data/img/villages/desert/hut5_over.png"; },
       "desert: site hut5: another site's picture hut5_over would read as its _over picture"},
      {"a node owned by no site", [](TVillageData& d) { SetOwner(d, NodeOwnedBy(d, "path8"), "path88"); },
       "desert: node 58 (path88): its owner \"path88\" names no site"},
      {"a camp node owned by a site", [](TVillageData& d) { SetOwner(d, 33, "hut2"); },
       "desert: node 33 (hut2): a camp node must be plain"},
      {"the graph file unterminated", [](TVillageData& d) { d.graphBytes.resize(d.graphBytes.size() - 2); },
       "desert: the graph file does not end with ff ff"},
      {"no bridge", [](TVillageData& d) { SiteNamed(d, "bridge")->type = "road"; },
       "desert: no site \"bridge\" of class bridge"},
      {"a stage with nothing new", [](TVillageData& d) { SiteNamed(d, "hut7")->level = 5; },
       "desert: stage 7 offers nothing new to build (a site with level 6)"},
      {"a picture with nothing opaque", [](TVillageData& d) { d.opaquePixels[0] = 0; },
       "desert: site hut2: its picture has no opaque pixel"},
      {"a story point uncovered", [](TVillageData& d) { SetOwner(d, 11, "hut2"); },
       "desert: no plain backbone node within 20 px of the celebration at (400,300)"},
  };
  for (const auto& c : cases) {
    // A fresh village for each case, so one fault never masks or adds to another.
    TVillageData d = GoodDesert();
    c.breakIt(d);
    auto problems = CheckVillageData(d);
    bool found = false;
    // Other problems may be reported too; only one holding the wanted text is required.
    for (const auto& p : problems) found = found || p.find(c.want) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": wanted \"" << c.want << "\", got\n" << Joined(problems);
  }
}

}  // namespace
}  // namespace velmora
