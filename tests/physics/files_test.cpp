// World and group files: both readers, both writers, their round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "physics/phys_engine.h"
#include "physics/phys_shapes.h"

using namespace velmora;

namespace {

// Lets a test hand either reader an in-memory document instead of a file on disk.
TStreamRef Mem(const std::string& text) { return std::make_shared<TMemoryStream>(text.data(), text.size()); }

// Collects every physics debug message sent while the object lives, so a test can check the exact
// wording and how many messages there were.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    // The hook captures this object, so the destructor must clear it; otherwise a later message
    // would be written into a destroyed vector.
    G_PhysDebugLog = [this](const std::string& s) { lines.push_back(s); };
  }
  ~LogCapture() { G_PhysDebugLog = nullptr; }
};

// Builds one directory per process under the system temp path, so test runs in parallel do not
// share file names; each test removes it with remove_all when done.
std::string TempDir() {
  auto d = std::filesystem::temp_directory_path() / ("velmora_phys_" + std::to_string(::getpid()));
  std::filesystem::create_directories(d);
  return d.string();
}

// Positions and velocities of every particle, as raw bytes.
std::vector<float> State(const TPhysEngine& e) {
  std::vector<float> v;
  // Walks the particle list in its stored order, so two engines built from the same text give
  // vectors that line up entry by entry.
  for (auto it = e.Particles.begin(); it.Valid(); it.Next()) {
    // Four floats per particle, so two engines match only if both the current and the o-prefixed
    // coordinates agree.
    v.push_back(it->x), v.push_back(it->y), v.push_back(it->ox), v.push_back(it->oy);
  }
  return v;
}

// A world in the subset both readers accept.
const char* kWorld =
    "<world gravity=\"90\" iterations=\"2\" timestep=\"0.05\">\n"
    "   <group name=\"rope\" collisions=\"false\" selfcollision=\"false\">\n"
    "      <particle name=\"a\" x=\"100\" y=\"50\" mass=\"0\" static=\"1\"/>\n"
    "      <particle name=\"b\" x=\"130\" y=\"60\" radius=\"6\"/>\n"
    "      <particle x=\"160\" y=\"70\" radius=\"6\"/>\n"
    "      <constraint particle1=\"a\" particle2=\"b\"/>\n"
    "      <constraint name=\"tail\" particle1=\"b\" particle2=\"particle\" type=\"pull\" stiffness=\"0.5\"/>\n"
    "   </group>\n"
    "   <group name=\"box\" collisions=\"true\" selfcollision=\"true\">\n"
    "      <particle name=\"p\" x=\"200\" y=\"100\" friction=\"0.5\" radius=\"16\"/>\n"
    "      <particle name=\"q\" x=\"240\" y=\"100\" friction=\"0.5\" radius=\"16\"/>\n"
    "      <constraint particle1=\"p\" particle2=\"q\" length=\"38\"/>\n"
    "      <constraint particle1=\"p\" particle2=\"particle@rope\" type=\"push\"/>\n"
    "   </group>\n"
    "   <static x1=\"0\" y1=\"400\" x2=\"600\" y2=\"400\" radius=\"4\" friction=\"0.8\"/>\n"
    "   <static x1=\"300\" y1=\"200\" x2=\"400\" y2=\"220\" path=\"1\" obstacle=\"2\" hp=\"7\" parazite=\"1\"/>\n"
    "</world>\n";

}  // namespace

// Feeds the same text to the tree reader and the line reader, then requires identical written text
// and, after 300 steps, bit-identical particle state.
TEST(WorldFiles, TreeAndLineFormsGiveTheSameEngine) {
  TPhysEngine tree, line;
  ASSERT_EQ(tree.LoadWorld(Mem(kWorld)), 1);
  ASSERT_EQ(line.LoadWorldOld(Mem(kWorld)), 1);
  EXPECT_EQ(tree.WorldText(), line.WorldText());
  EXPECT_EQ(tree.Groups.Count(), 2u);
  // Two constraints come from each group; the push one in box reaches into rope through the
  // name@group form.
  EXPECT_EQ(tree.Constraints.Count(), 4u);
  EXPECT_EQ(tree.Statics.Count(), 2u);
  EXPECT_EQ(tree.ITERATIONS, 2);
  EXPECT_EQ(tree.GRAVITY, 90.0f);
  auto rope = TPhysEngine_Group::Find("rope", &tree);
  auto tail = TPhysEngine_Constraint::Find(rope, "tail");
  ASSERT_TRUE(tail);
  EXPECT_EQ(tail->ctype, TPhysEngine::PULL);
  // The third rope particle has no name attribute, and the tail constraint can refer to it by the
  // name it is given.
  EXPECT_EQ(tail->p2->name, "particle");  // automatic name of the nameless particle
  EXPECT_EQ(rope->docollisions, 0);
  // The second static in the file is the one that carries path, obstacle, hp and parazite.
  auto moving = tree.Statics.Last();
  EXPECT_EQ(moving->path, 1);
  EXPECT_EQ(moving->hp, 7);
  EXPECT_EQ(moving->Parazite, 1);
  // The floor lies at y 400 with radius 4, so its box starts at 400 - 4 = 396.
  EXPECT_EQ(tree.Statics.First()->miny, 396.0f);  // box follows the radius read
  for (int i = 0; i < 300; ++i) {
    tree.Update(1);
    line.Update(1);
  }
  auto a = State(tree), b = State(line);
  ASSERT_EQ(a.size(), b.size());
  // The comparison is on bytes rather than on float equality, so even a difference in sign of zero
  // would fail.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST(WorldFiles, SaveThenLoadGivesTheSameWorld) {
  TPhysEngine e;
  ASSERT_EQ(e.LoadWorld(Mem(kWorld)), 1);
  // Two box bodies are added after loading, so the file holds rope, box and these two, and the
  // game one is left out when saving.
  MakeBoxBody(&e, 400, 200);
  auto game = MakeBoxBody(&e, 100, 200);
  game->class_ = 3;  // a game object: not saved
  for (int i = 0; i < 40; ++i) e.Update(1);  // arbitrary float positions
  std::string dir = TempDir();
  ASSERT_EQ(e.SaveWorld(dir + "/saved", 1), 1);  // ".xml" appended
  TPhysEngine back;
  ASSERT_EQ(back.LoadWorld(dir + "/saved.xml"), 1);
  EXPECT_EQ(back.Groups.Count(), 3u);
  // Comparing the reloaded text with the original shows the writer prints enough digits for 40
  // steps of drifting floats to read back unchanged.
  EXPECT_EQ(back.WorldText(), e.WorldText());
  // Same text again, byte for byte; positions read back exactly.
  std::string saved;
  {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(dir + "/saved.xml", bytes));
    saved.assign(bytes.begin(), bytes.end());
  }
  EXPECT_EQ(back.WorldText(), saved);
  // The reloaded engine's last group is the first box added (index 2 after rope and box), since
  // the game box was not written.
  auto box = back.Groups.Last();
  auto orig = e.Groups.At(2);
  // Steps through both particle lists together and stops at the end of the shorter one.
  for (auto p = box->frstp, q = orig->frstp; p && q; p = p->nxt, q = q->nxt) {
    EXPECT_EQ(p->x, q->x);
    EXPECT_EQ(p->y, q->y);
    EXPECT_EQ(p->name, q->name);
  }
  std::filesystem::remove_all(dir);
}

TEST(WorldFiles, NumberFormatAndOverwriteRule) {
  LogCapture log;
  TPhysEngine e;
  // ClearWorld leaves the defaults: gravity 100, 1 iteration and a 0.05 time step.
  e.ClearWorld();
  std::string text = e.WorldText();
  // Every float is written with nine significant digits and its trailing zeros, so 0.05f, which
  // binary cannot hold exactly, appears as its stored value 0.0500000007.
  EXPECT_EQ(text, "<world gravity=\"100.000000\" iterations=\"1\" timestep=\"0.0500000007\">\n</world>\n");
  std::string dir = TempDir();
  ASSERT_EQ(e.SaveWorld(dir + "/w.xml", 0), 1);
  // With overwrite 0 the second save of the same path fails and logs exactly one line.
  EXPECT_EQ(e.SaveWorld(dir + "/w.xml", 0), 0);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "[TPhysEngine ERROR : SaveWorld] Path already exists, and overwrite = False was specified!");
  // Overwrite does not help when the parent directory is missing: the save fails and reports that
  // it could not create the file.
  EXPECT_EQ(e.SaveWorld(dir + "/no_such_dir/w.xml", 1), 0);
  EXPECT_EQ(log.lines.back(), "[TPhysEngine ERROR : SaveWorld] Failed to create/overwrite the specified path!");
  std::filesystem::remove_all(dir);
}

TEST(WorldFiles, ReaderRules) {
  // Each case holds both readers' return values and what the line reader built, because the two
  // readers disagree on some of these inputs.
  struct Case {
    const char* what;
    const char* text;
    int tree, line;      // results of LoadWorld and LoadWorldOld
    int groups, particles, constraints, statics;  // after the line form
  } cases[] = {
      {"a capital World is for the line reader only", "<World>\n<static x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/>\n</World>\n",
       0, 1, 0, 0, 0, 1},
      {"a particle after </group> stays in the last group",
       "<world>\n<group name=\"g\">\n</group>\n<particle x=\"1\" y=\"1\"/>\n</world>\n", 1, 1, 1, 1, 0, 0},
      {"a particle outside any group is ignored", "<world>\n<particle x=\"1\" y=\"1\"/>\n</world>\n", 1, 1, 0, 0, 0,
       0},
      {"an unknown tag ends the line form",
       "<world>\n<group>\n<particle x=\"1\"/>\n<!-- a comment\n over two lines -->\n<particle x=\"2\"/>\n</world>\n", 1, 1, 1, 1, 0, 0},
      {"a declaration before the root stops the line form", "<?xml version=\"1.0\"?>\n<world>\n</world>\n", 1, 0, 0,
       0, 0, 0},
      {"ends of a constraint that do not exist make none",
       "<world>\n<group>\n<particle name=\"a\"/>\n<constraint particle1=\"a\" particle2=\"zz\"/>\n"
       "<constraint particle1=\"a\" particle2=\"a@nogroup\"/>\n</group>\n</world>\n",
       1, 1, 1, 1, 0, 0},
  };
  // Every case gets fresh engines and a fresh log, so messages and counts from one case cannot
  // leak into the next.
  for (const auto& c : cases) {
    LogCapture log;
    TPhysEngine tree, line;
    EXPECT_EQ(tree.LoadWorld(Mem(c.text)), c.tree) << c.what;
    EXPECT_EQ(line.LoadWorldOld(Mem(c.text)), c.line) << c.what;
    EXPECT_EQ(line.Groups.Count(), (size_t)c.groups) << c.what;
    EXPECT_EQ(line.Particles.Count(), (size_t)c.particles) << c.what;
    EXPECT_EQ(line.Constraints.Count(), (size_t)c.constraints) << c.what;
    EXPECT_EQ(line.Statics.Count(), (size_t)c.statics) << c.what;
    // Only the tree reader rejects a file, and it does so with the world-tag message as its first
    // log line.
    if (!c.tree) {
      ASSERT_FALSE(log.lines.empty());
      EXPECT_EQ(log.lines[0], "[TPhysEngine ERROR : LoadWorld] The file does not begin with a world tag!");
    }
  }
}

TEST(WorldFiles, AttributeValues) {
  const char* text =
      "<world iterations=\"300\" gravity=\"\" timestep=\"1e99\">\n"
      "<group name=\"g\" collisions=\"maybe\" selfcollision=\"maybe\">\n"
      "<particle name=\"a\" x=\"3.5\" y=\"\" mass=\"2\" static=\"3.9\"/>\n"
      "<particle name=\"a\" x=\"20\" y=\"0\"/>\n"
      "<constraint particle1=\"a\" particle2=\"particle\" type=\"Push\"/>\n"
      "</group>\n<static x1=\"5\" parazite=\"257\"/>\n</world>\n";
  // Form 0 runs the tree reader and form 1 the line reader, and both must read every value the
  // same way.
  for (int form = 0; form < 2; ++form) {
    TPhysEngine e;
    ASSERT_EQ(form ? e.LoadWorldOld(Mem(text)) : e.LoadWorld(Mem(text)), 1);
    EXPECT_EQ(e.ITERATIONS, 255);       // held within the byte
    EXPECT_EQ(e.GRAVITY, 100.0f);       // empty keeps the default
    EXPECT_EQ(e.TIMESTEP, 0.05f);       // too large for a float: default
    auto g = e.Groups.First();
    EXPECT_EQ(g->docollisions, 1);
    EXPECT_EQ(g->selfcollision, 0);
    auto a = g->frstp;
    EXPECT_EQ(a->x, 3.5f);
    EXPECT_EQ(a->y, 0.0f);
    // static="3.9" is stored as 3.
    EXPECT_EQ(a->static_, 3);
    // The second particle reuses the name a and is not renamed.
    EXPECT_EQ(a->nxt->name, "a");  // names from the file are kept as written
    // "particle" is nobody's name here: the constraint is not made.
    EXPECT_EQ(e.Constraints.Count(), 0u);
    auto s = e.Statics.First();
    // The static gives only x1; every coordinate it leaves out reads as 0.
    EXPECT_EQ(s->x1, 5.0f);
    EXPECT_EQ(s->y2, 0.0f);
    // 257 stored in one byte becomes 257 - 256 = 1.
    EXPECT_EQ(s->Parazite, 1);  // one byte
  }
  TPhysEngine e;
  // Only the tree reader is run here. The first particle has no coordinates and the second sits at
  // x 9.
  ASSERT_EQ(e.LoadWorld(Mem("<world>\n<group>\n<particle name=\"a\"/>\n<particle name=\"b\" x=\"9\"/>\n"
                            "<constraint particle1=\"a\" particle2=\"b\" type=\"Push\"/>\n</group>\n</world>")),
            1);
  // The type check is case-sensitive: "Push" is not push and gives pull-push, the type the group
  // writer also prints by default.
  EXPECT_EQ(e.Constraints.First()->ctype, TPhysEngine::PULLPUSH);
}

TEST(GroupFiles, LoadAndSave) {
  LogCapture log;
  const char* text =
      "<Group name=\"box\" selfcollision=\"true\">\n"
      "   <particle name=\"a\" x=\"0\" y=\"0\"/>\n"
      "   <particle name=\"b\" x=\"30\" y=\"40\" mass=\"0.8\"/>\n"
      "   <constraint particle1=\"a\" particle2=\"b\" stiffness=\"0.25\"/>\n"
      "   <constraint particle1=\"a\" particle2=\"b@other\"/>\n"
      "</Group>\n";
  TPhysEngine e;
  // The name argument must match the root's name attribute: "crate" against "box" gives nothing,
  // and no group is added.
  EXPECT_FALSE(e.LoadGroup(Mem(text), "crate"));
  EXPECT_EQ(e.Groups.Count(), 0u);
  // The capitalised Group root is accepted by the group reader.
  auto g = e.LoadGroup(Mem(text), "box");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->selfcollision, 1);
  EXPECT_EQ(g->ParticleCount(), 2);
  // The b@other constraint points outside this group, so it is skipped with the warning checked
  // below and only one constraint is made.
  ASSERT_EQ(e.Constraints.Count(), 1u);
  // With no length attribute, the length is the distance between a at (0,0) and b at (30,40):
  // sqrt(900 + 1600) = 50.
  EXPECT_EQ(e.Constraints.First()->length, 50.0f);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "[TPhysEngine WARNING : LoadGroup] Constraint pointing to a particle in another group!");
  // A world document is not a group, so nothing is loaded.
  EXPECT_FALSE(e.LoadGroup(Mem("<world/>")));
  EXPECT_FALSE(e.LoadGroup(TStreamRef()));
  EXPECT_EQ(log.lines.back(), "[TPhysEngine ERROR : LoadGroup] Failed to load the specified path!");

  std::string dir = TempDir();
  ASSERT_EQ(g->Save(dir + "/box.xml", 0), 1);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFileBytes(dir + "/box.xml", bytes));
  std::string saved(bytes.begin(), bytes.end());
  // The writer uses a lowercase root and writes every attribute: defaults such as collisions true,
  // friction 0.75 and radius 8, the name constraint for the nameless constraint, and 0.8 as its
  // stored float 0.800000012.
  EXPECT_EQ(saved,
            "<group name=\"box\" collisions=\"true\" selfcollision=\"true\">\n"
            "   <particle name=\"a\" x=\"0.00000000\" y=\"0.00000000\" mass=\"1.00000000\" friction=\"0.750000000\" "
            "radius=\"8.00000000\"/>\n"
            "   <particle name=\"b\" x=\"30.0000000\" y=\"40.0000000\" mass=\"0.800000012\" friction=\"0.750000000\" "
            "radius=\"8.00000000\"/>\n"
            "   <constraint name=\"constraint\" particle1=\"a\" particle2=\"b\" length=\"50.0000000\" "
            "stiffness=\"0.250000000\" type=\"pull-push\"/>\n"
            "</group>\n");
  // The group writer follows the same no-overwrite rule as SaveWorld but logs under SaveGroup.
  EXPECT_EQ(g->Save(dir + "/box.xml", 0), 0);
  EXPECT_EQ(log.lines.back(), "[TPhysEngine ERROR : SaveGroup] Path already exists, and overwrite = False was specified!");
  TPhysEngine again;
  auto g2 = again.LoadGroup(dir + "/box.xml");
  ASSERT_TRUE(g2);
  // 0.800000012 read back gives exactly the float 0.8f again.
  EXPECT_EQ(g2->frstp->nxt->mass, 0.8f);
  std::filesystem::remove_all(dir);
}

TEST(WorldFiles, MissingSourceIsReported) {
  LogCapture log;
  TPhysEngine e;
  EXPECT_EQ(e.LoadWorld(TStreamRef()), 0);
  // A missing path fails the line reader too, and its message also carries the LoadWorld label.
  EXPECT_EQ(e.LoadWorldOld("no/such/world.xml"), 0);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "[TPhysEngine ERROR : LoadWorld] Failed to load the specified path!");
  EXPECT_EQ(log.lines[1], "[TPhysEngine ERROR : LoadWorld] Failed to load the specified path!");
}
