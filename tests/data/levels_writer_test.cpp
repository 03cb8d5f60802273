// The level writers: the line grammar every level reader relies on, the
// wall's save layout, the binary path and the level archive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/pak_format.h"
#include "content/xml.h"
#include "core/stream.h"
#include "game/level_writer.h"
#include "physics/phys_engine.h"

namespace velmora {
namespace {

// Splits on LF only. A final newline adds no empty entry, so "a\n" gives {"a"}, and CR bytes stay
// in the line.
std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t e = s.find('\n', i);
    if (e == std::string::npos) e = s.size();
    out.push_back(s.substr(i, e - i));
    i = e + 1;
  }
  return out;
}

// Numbers keep at most three decimals with trailing zeros dropped. -3.0005 is expected as -3.001,
// and 1e-4 as plain "0" with no sign or exponent.
TEST(LevelWriter, NumbersAreLocaleFreeAndShort) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {{0, "0"},        {100, "100"},      {282.4, "282.4"},   {-0.012, "-0.012"},
               {559.6, "559.6"}, {0.55, "0.55"},    {-3.0005, "-3.001"}, {1e-4, "0"},
               {17.6, "17.6"},  {-250, "-250"},    {0.05, "0.05"}};
  for (const Case& c : cases) EXPECT_EQ(LevelNum(c.v), c.text) << c.v;
}

TEST(LevelWriter, DescriptionWritesEveryAttributeAndReadsBack) {
  TLevelDescription d;
  // The fields are listed in the same order as the attributes expected on the params line.
  d.params = {7, 4, 120000, 3000, 1, 2, 30, 1, 480, "snow"};
  d.images.push_back({"data/img/levels/desert/deco_pipe.png", 1, 0, 610, 380, 1, 1, 0, 0});
  const std::string text = WriteLevelDescription(d);
  std::vector<std::string> lines = Lines(text);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "<level>");  // never "<level/>"
  EXPECT_EQ(lines[1],
            "<params num=\"7\" stage=\"4\" time=\"120000\" gentime=\"3000\" parazite=\"1\" gametype=\"2\" "
            "blocks=\"30\" water=\"1\" waterlevel=\"480\" tileset=\"snow\"/>");
  EXPECT_EQ(lines[2],
            "<image path=\"data/img/levels/desert/deco_pipe.png\" layer=\"1\" floor=\"0\" x=\"610\" y=\"380\" "
            "scale=\"1\" alpha=\"1\" angle=\"0\" obstacle=\"0\"/>");
  EXPECT_EQ(lines[3], "</level>");

  // Through the game's line reader.
  TMemoryStream s(text.data(), text.size());
  // Each ReadTagLine call returns one line, so the reader depends on one tag per line.
  EXPECT_EQ(TagName(ReadTagLine(s)), "level");
  std::string params = ReadTagLine(s);
  EXPECT_EQ(TagName(params), "params");
  EXPECT_EQ(TagAttr(params, "time"), "120000");
  EXPECT_EQ(TagAttr(params, "gentime"), "3000");
  EXPECT_EQ(TagAttr(params, "water"), "1");
  EXPECT_EQ(TagAttr(params, "waterlevel"), "480");
  EXPECT_EQ(TagAttr(params, "tileset"), "snow");
  std::string image = ReadTagLine(s);
  EXPECT_EQ(TagAttr(image, "scale"), "1");
  EXPECT_EQ(TagAttr(image, "alpha"), "1");
}

// Blanks, quotes and angle brackets in values become underscores, so "de sert\"" reads back as
// "de_sert_".
TEST(LevelWriter, ValuesNeverBreakTheLineGrammar) {
  TLevelDescription d;
  d.params.tileset = "de sert\"";
  d.images.push_back({"a b<c>.png"});
  const std::string text = WriteLevelDescription(d);
  TMemoryStream s(text.data(), text.size());
  ReadTagLine(s);
  EXPECT_EQ(TagAttr(ReadTagLine(s), "tileset"), "de_sert_");
  EXPECT_EQ(TagAttr(ReadTagLine(s), "path"), "a_b_c_.png");
}

TEST(LevelWriter, WorldLoadsInTheLineReader) {
  TWorldDesc w;
  w.statics.push_back({150, 60, 150, 590, 0.5, 4});
  w.statics.push_back({150, 590, 650, 590, 0.6, 4});
  // Beyond the segment, friction and radius, this static sets the path, obstacle, hp and Parazite
  // values checked after loading.
  w.statics.push_back({400, 300, 500, 300, 0.5, 6, 2, 3, 20, 1});
  TGroupDesc rope;
  rope.name = "rope";
  rope.collisions = false;
  rope.particles.push_back({"particle", 300, 20, 1, 0.75, 3, 1});
  rope.particles.push_back({"particle(2)", 300, 60, 1, 0.75, 3, 0});
  // The two particles sit at y 20 and 60, so the written length is 40.
  rope.constraints.push_back({"constraint", "particle", "particle(2)"});
  w.groups.push_back(rope);
  const std::string text = WriteWorld(w);
  EXPECT_EQ(Lines(text)[0], "<world gravity=\"100\" iterations=\"1\" timestep=\"0.05\">");
  EXPECT_NE(text.find("length=\"40\""), std::string::npos);  // the written distance

  TPhysEngine e;
  // LoadWorldOld returns 1 on success.
  ASSERT_EQ(e.LoadWorldOld(std::make_shared<TMemoryStream>(text.data(), text.size())), 1);
  std::vector<const TPhysEngine_Static*> st;
  // Statics are collected in load order, so indices match the order they were pushed.
  for (auto it = e.Statics.begin(); it.Valid(); it.Next()) st.push_back(&*it);
  ASSERT_EQ(st.size(), 3u);
  EXPECT_FLOAT_EQ(st[1]->y1, 590);
  EXPECT_FLOAT_EQ(st[1]->friction, 0.6f);
  EXPECT_FLOAT_EQ(st[2]->radius, 6);
  EXPECT_EQ(st[2]->path, 2);
  EXPECT_EQ(st[2]->obstacle, 3);
  EXPECT_EQ(st[2]->hp, 20);
  EXPECT_EQ(st[2]->Parazite, 1);
  int groups = 0;
  for (auto it = e.Groups.begin(); it.Valid(); it.Next()) {
    ++groups;
    EXPECT_EQ(it->name, "rope");
    EXPECT_EQ(it->docollisions, 0);
  }
  EXPECT_EQ(groups, 1);
}

TEST(LevelWriter, FloorElementsRepeatTheWorldNumbersExactly) {
  TStaticDesc floor{150, 589.95, 650, 589.95, 0.6, 4};
  TWorldDesc w;
  w.statics.push_back(floor);
  TFloorDesc f{-0.012, {floor}};
  // Both writers must format 589.95 the same way, or the floor would not line up with the world's
  // static.
  const std::string world = WriteWorld(w), fl = WriteFloor(f);
  EXPECT_EQ(Lines(fl)[0], "<floor dy=\"-0.012\">");
  const std::string el = Lines(fl)[1];
  EXPECT_EQ(el, "<element x1=\"150\" y1=\"589.95\" x2=\"650\" y2=\"589.95\" friction=\"0.6\" radius=\"4\"/>");
  // The same coordinate text as the world's static line.
  EXPECT_NE(world.find("x1=\"150\" y1=\"589.95\" x2=\"650\" y2=\"589.95\""), std::string::npos);
}

TEST(LevelWriter, TrolleysAndBlocks) {
  EXPECT_EQ(WriteTrolleys({15000, 12000}),
            "<trolleys>\n<trolley id=\"1\" time=\"15000\"/>\n<trolley id=\"2\" time=\"12000\"/>\n</trolleys>\n");
  TBlockDesc b;
  b.cls = 3;
  b.cx = 300;
  b.cy = 559.6;
  // Index 4 is the center, the fifth point line; only it is written as static.
  b.pinned[4] = 1;
  std::vector<std::string> l = Lines(WriteBlocks({b}));
  ASSERT_EQ(l.size(), 8u);
  EXPECT_EQ(l[0], "<blocks>");
  // The default scale is 0.55, and half a side is 32 × 0.55 = 17.6. So the corners are 300 ± 17.6
  // = 282.4 and 317.6, and 559.6 ± 17.6 = 542 and 577.2.
  EXPECT_EQ(l[1], "<block class=\"3\" boss_class=\"0\" money=\"0\" bonus_class=\"0\" scale=\"0.55\" trolley=\"0\"/>");
  EXPECT_EQ(l[2], "<upleft x=\"282.4\" y=\"542\" static=\"0\"/>");
  EXPECT_EQ(l[3], "<upright x=\"317.6\" y=\"542\" static=\"0\"/>");
  EXPECT_EQ(l[4], "<downleft x=\"282.4\" y=\"577.2\" static=\"0\"/>");
  EXPECT_EQ(l[5], "<downright x=\"317.6\" y=\"577.2\" static=\"0\"/>");
  EXPECT_EQ(l[6], "<center x=\"300\" y=\"559.6\" static=\"1\"/>");
  EXPECT_EQ(l[7], "</blocks>");
}

TEST(LevelWriter, BricksFollowTheWallSaveLayout) {
  TBrickWallDesc wall;
  // An 8 by 8 grid gives 64 node lines plus the two wrapper lines. Per the expectations, rows 6
  // and 7 stay filled at hp 30 while row 5 and above are empty.
  wall.KeepLowerRows(2, 30);
  wall.cell[3][7].hp = 25;
  std::vector<std::string> l = Lines(WriteBricks(wall));
  ASSERT_EQ(l.size(), 66u);
  EXPECT_EQ(l[0], "<bricks>");
  // Last column first, and in a column the last row first.
  EXPECT_EQ(l[1], "   <node x=\"7\" y=\"7\" hp=\"30\" empty=\"0\"/>");
  EXPECT_EQ(l[2], "   <node x=\"7\" y=\"6\" hp=\"30\" empty=\"0\"/>");
  EXPECT_EQ(l[3], "   <node x=\"7\" y=\"5\" hp=\"30\" empty=\"1\"/>");
  EXPECT_EQ(l[9], "   <node x=\"6\" y=\"7\" hp=\"30\" empty=\"0\"/>");
  EXPECT_EQ(l[1 + 8 * 4], "   <node x=\"3\" y=\"7\" hp=\"25\" empty=\"0\"/>");
  EXPECT_EQ(l[64], "   <node x=\"0\" y=\"0\" hp=\"30\" empty=\"1\"/>");
  EXPECT_EQ(l[65], "</bricks>");
}

TEST(LevelWriter, PathBytesAndReadBack) {
  std::vector<uint8_t> empty = WritePath({});
  // With no nodes the output is 10 bytes: the header read back below and a four-byte count of
  // zero.
  EXPECT_EQ(empty, (std::vector<uint8_t>{0x70, 0x61, 0x74, 0x68, 0x0D, 0x0A, 0, 0, 0, 0}));

  std::vector<TPathNodeDesc> nodes = {{1, 2, 300, 400, 1, 0.5f, 2, 0}, {2, 2, 500, 400, 1, 0.5f, 0, 1}};
  std::vector<uint8_t> bytes = WritePath(nodes);
  // Each node is eight 4-byte fields, so two nodes add 64 bytes.
  ASSERT_EQ(bytes.size(), 10u + 64u);
  TMemoryStream s(bytes);
  EXPECT_EQ(s.ReadString(6), "path\r\n");
  // The count comes first, then the first node's fields in declaration order, its sixth field
  // being a float.
  EXPECT_EQ(s.ReadInt(), 2);
  EXPECT_EQ(s.ReadInt(), 1);
  EXPECT_EQ(s.ReadInt(), 2);
  EXPECT_EQ(s.ReadInt(), 300);
  EXPECT_EQ(s.ReadInt(), 400);
  EXPECT_EQ(s.ReadInt(), 1);
  EXPECT_FLOAT_EQ(s.ReadFloat(), 0.5f);
  EXPECT_EQ(s.ReadInt(), 2);
  EXPECT_EQ(s.ReadInt(), 0);
}

TEST(LevelWriter, ArchiveDirectoryAndMemberOrder) {
  TLevelFilesDesc lv;
  lv.description.params.num = 7;
  lv.world.statics.push_back({150, 590, 650, 590});
  lv.has_trolleys = true;
  lv.trolleys = {10000};
  lv.blocks.push_back({});
  // Members follow a fixed order: description, world, trolleys, blocks, path.
  std::vector<TLevelArchiveMember> members = LevelMembers(lv);
  std::vector<std::string> names;
  for (auto& m : members) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"data/levels/level007.xml", "data/levels/level007_world.xml",
                                             "data/levels/level007_trolley.xml", "data/levels/level007_blocks.xml",
                                             "data/levels/level007_path.dat"}));
  EXPECT_EQ(LevelMemberName(123, ".lvl"), "data/levels/level123.lvl");

  std::vector<uint8_t> lvl = WriteLevel(lv);
  TMemoryStream s(lvl);
  std::vector<TPakRecord> dir = ReadPakDirectory(s);
  ASSERT_EQ(dir.size(), members.size());
  // Data begins after the count and the directory, and members follow each other with no gaps, in
  // directory order.
  int32_t expect = 4 + PAK_RECORD_SIZE * (int32_t)members.size();
  for (size_t i = 0; i < dir.size(); ++i) {
    EXPECT_EQ(dir[i].FileName, PakKey(members[i].name));
    EXPECT_EQ(dir[i].Offset, expect);
    EXPECT_EQ(dir[i].Size, (int32_t)members[i].data.size());
    EXPECT_EQ(std::vector<uint8_t>(lvl.begin() + dir[i].Offset, lvl.begin() + dir[i].Offset + dir[i].Size),
              members[i].data);
    expect += dir[i].Size;
  }
  // The archive ends exactly where the last member ends.
  EXPECT_EQ((size_t)expect, lvl.size());
  // Upper-case input names are stored lower-cased, as the game looks them up.
  std::vector<uint8_t> up = WriteLevelArchive({{"DATA/Levels/X.XML", {1, 2}}});
  TMemoryStream us(up);
  EXPECT_EQ(ReadPakDirectory(us).at(0).FileName, PakKey("data/levels/x.xml"));
}

}  // namespace
}  // namespace velmora
