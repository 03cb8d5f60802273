// Level files and stage loading on fixture levels: numbering, the archive
// and its overrides, refusals of damaged levels, the level table, rounds.
#include "content/pak_format.h"
#include <cmath>

#include "game/world_image.h"
#include "physics/obstacle.h"
#include "stage_fixture.h"

namespace velmora::test {
namespace {

using StageTest = StageFixture;

// Level numbers are zero-padded to three digits; a three-digit number such as 123 is used as it
// is, and BaseName is the same path without the ".lvl" extension.
TEST(LevelNames, ThreeDigits) {
  EXPECT_EQ(TLevel::FileName(5), "data/levels/level005.lvl");
  EXPECT_EQ(TLevel::FileName(42), "data/levels/level042.lvl");
  EXPECT_EQ(TLevel::FileName(123), "data/levels/level123.lvl");
  EXPECT_EQ(TLevel::BaseName(7), "data/levels/level007");
}

TEST(LevelNames, BackgroundByLevel) {
  // Each pair tests one edge of a background range: the image changes between 20 and 21, 31 and
  // 32, 46 and 47, and 65 and 66.
  const std::pair<int, const char*> cases[] = {{1, "IMAGE_BACK"},          {20, "IMAGE_BACK"},
                                               {21, "IMAGE_BACK_EVIL"},     {31, "IMAGE_BACK_EVIL"},
                                               {32, "IMAGE_SNOW_BACK"},     {46, "IMAGE_SNOW_BACK"},
                                               {47, "IMAGE_SNOW_BACK2"},    {65, "IMAGE_SNOW_BACK2"},
                                               {66, "IMAGE_SNOW_BACK_EVIL"}};
  for (auto& [n, id] : cases) EXPECT_EQ(TLevel::BackgroundOf(n), id) << n;
}

TEST_F(StageTest, LoadsTheStageInOrder) {
  std::vector<TBlockDesc> blocks;
  // This places nine blocks on the resting row at x 180 to 500 and three more one row higher at x
  // 180, 220 and 260. The classes cycle 1..5, so every colour from 1 to 5 is present, and colour 1
  // appears three times.
  for (int i = 0; i < 12; ++i) blocks.push_back(Block(1 + i % 5, 180 + 40 * (i % 9), kRestY - 60 * (i / 9)));
  TLevelFilesDesc l = FixtureLevel(1, blocks);
  l.description.params.gentime = 4000;
  l.description.params.parazite = 1;
  l.has_bricks = true;
  l.bricks.KeepLowerRows(2, 30);
  ASSERT_TRUE(LoadFixture(l)) << G_Level->LastError;
  EXPECT_EQ(G_Blocks.Count(), 12u);
  EXPECT_EQ(G_ReleasedBlockCount, 12);
  // In game type 1 the target is the released count minus one: 12 - 1 = 11.
  EXPECT_FLOAT_EQ(G_World->CreaturesToRelease, 11);  // type 1: released - 1
  EXPECT_EQ(G_World->CriticalLine, 200);
  EXPECT_EQ(G_Game->GenTime, 4000);
  EXPECT_EQ(G_Game->parazite, 1);
  EXPECT_EQ(G_Game->GameType, 1);
  EXPECT_EQ(G_BrickCount, 16);
  // Each of colours 1..5 expects 1, even though colour 1 has three blocks, so this entry records
  // whether a colour is present rather than how many blocks have it.
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(G_ColoursOnStage[c], 1) << c;
  EXPECT_EQ(G_ColoursOnStage[6], 0);
  EXPECT_TRUE(G_Player->Handle) << "the world brings the crane";
  // Relaxed mode stretches the wave interval.
  G_Game->GameMode = RELAXED;
  // The same level is loaded again with only the mode changed. The 4000 ms wave interval comes
  // back as 6000 ms, which is 1.5 times longer.
  ASSERT_TRUE(G_Level->Load(1));
  EXPECT_EQ(G_Game->GenTime, 6000);
  // The wave types count what the player must release.
  l.description.params.gametype = 2;
  l.description.params.blocks = 25;
  ASSERT_TRUE(LoadFixture(l));
  EXPECT_FLOAT_EQ(G_World->CreaturesToRelease, 25);
}

TEST_F(StageTest, LooseMemberOverridesThePackedOne) {
  WriteLevelFile(FixtureLevel(1, {Block(1, 300)}));
  // The loose blocks file next to the archive takes the place of the packed blocks member. The one
  // class-1 block in the archive is replaced by two green blocks.
  WriteText("data/levels/level001_blocks.xml", WriteBlocks({Block(2, 250), Block(2, 400)}));
  // WriteText does not reset the data files the way WriteLevelFile does, so the reset is done
  // here.
  ResetDataFiles();
  ASSERT_TRUE(G_Level->Load(1)) << G_Level->LastError;
  EXPECT_EQ(G_Blocks.Count(), 2u);
  EXPECT_EQ(CountClass(TBlock::GREEN), 2);
}

TEST_F(StageTest, LevelInsideTheMainArchive) {
  const std::string src = dir + "/pack";
  WriteBytes(src + "/data/levels/level001.lvl", WriteLevel(FixtureLevel(1, {Block(3, 300), Block(4, 360)})));
  std::string err;
  ASSERT_GT(PackFolder(src, dir + "/data/data.pak", &err), 0) << err;
  // The source folder is removed, so the archive copy is the only place the level can be loaded
  // from.
  std::filesystem::remove_all(src);
  ResetDataFiles();
  // The count is one more than the number of levels found. The table test below shows the same
  // thing: six levels give 7.
  EXPECT_EQ(TLevel::CountLevels(), 2);
  ASSERT_TRUE(G_Level->Load(1)) << G_Level->LastError;
  EXPECT_EQ(G_Blocks.Count(), 2u);
}

TEST_F(StageTest, WrongFirstTagOfTheDescriptionIsRefused) {
  // A marker value that a failed load must leave untouched.
  G_Level->time = 55555;
  TLevelFilesDesc l = FixtureLevel(1, {Block(1, 300)});
  WriteLevelFile(l);
  // The description starts with a levels tag instead of a level tag, which makes the load refuse
  // the level.
  WriteText("data/levels/level001.xml", "<levels>\n<params num=\"1\" time=\"1000\"/>\n");
  ResetDataFiles();
  EXPECT_EQ(G_Level->Load(1), 0);
  EXPECT_NE(LogText().find("[Level ERROR] The file does not begin with a level tag!"), std::string::npos);
  EXPECT_EQ(G_Level->time, 55555) << "the fields keep their values";
  EXPECT_EQ(G_Blocks.Count(), 0u);
  EXPECT_FALSE(G_Level->LastError.empty());
}

TEST_F(StageTest, DamagedLevelsAreRefusedWithAMessage) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* log;
  };
  // Each case builds one kind of damaged level, paired with the log text its refusal must write.
  const Case cases[] = {
      {"no level file", [] {}, "[LoadLevel ERROR]"},
      {"no world",
       [this] {
         TLevelFilesDesc l = FixtureLevel(1, {Block(1, 300)});
         auto members = LevelMembers(l);
         std::erase_if(members, [](auto& m) { return m.name.find("_world") != std::string::npos; });
         WriteBytes(LevelPath(1), WriteLevelArchive(members));
       },
       "_world.xml is missing"},
      {"world with a wrong tag",
       [this] {
         WriteLevelFile(FixtureLevel(1, {Block(1, 300)}));
         WriteText("data/levels/level001_world.xml", "<wrld>\n");
       },
       "_world.xml is missing or damaged"},
      {"no blocks",
       [this] {
         TLevelFilesDesc l = FixtureLevel(1, {Block(1, 300)});
         auto members = LevelMembers(l);
         std::erase_if(members, [](auto& m) { return m.name.find("_blocks") != std::string::npos; });
         WriteBytes(LevelPath(1), WriteLevelArchive(members));
       },
       "[LoadBlocks ERROR] Failed to load the specified path!"},
      {"blocks with a wrong tag",
       [this] {
         WriteLevelFile(FixtureLevel(1, {Block(1, 300)}));
         WriteText("data/levels/level001_blocks.xml", "<block>\n");
       },
       "[TBlock ERROR : LoadBlocks] The file does not begin with a blocks tag!"},
      {"archive directory promising too much",
       [this] {
         std::vector<uint8_t> bytes = WriteLevel(FixtureLevel(1, {Block(1, 300)}));
         // The archive header is corrupted while the rest of the file stays as written.
         bytes[0] = 0xff, bytes[1] = 0xff, bytes[2] = 0xff, bytes[3] = 0x7f;
         WriteBytes(LevelPath(1), bytes);
       },
       "[LoadLevel ERROR]"},
      {"truncated archive",
       [this] {
         std::vector<uint8_t> bytes = WriteLevel(FixtureLevel(1, {Block(1, 300)}));
         // The archive is cut short partway through its contents.
         bytes.resize(150);
         WriteBytes(LevelPath(1), bytes);
       },
       "[LoadLevel ERROR]"},
  };
  for (const Case& c : cases) {
    // The levels folder is cleared before each case, so files written for one case cannot affect
    // the next.
    std::filesystem::remove_all(dir + "/data/levels");
    c.make();
    ResetDataFiles();
    EXPECT_EQ(G_Level->Load(1), 0) << c.what;
    EXPECT_FALSE(G_Level->LastError.empty()) << c.what;
    EXPECT_NE(LogText().find(c.log), std::string::npos) << c.what;
    EXPECT_EQ(G_Blocks.Count(), 0u) << c.what;
    // The world has no statics after the refusal, which shows the load stopped before any part of
    // the stage was built.
    EXPECT_EQ(G_World->Physics->Statics.Count(), 0u) << c.what << ": no half-built stage";
  }
}

TEST_F(StageTest, MissingOptionalMembersAndPathAreFine) {
  TLevelFilesDesc l = FixtureLevel(1, {Block(1, 300)});
  auto members = LevelMembers(l);
  // Only the path member is dropped. The load must still succeed, and the stage is then run for a
  // few frames.
  std::erase_if(members, [](auto& m) { return m.name.find("_path") != std::string::npos; });
  WriteBytes(LevelPath(1), WriteLevelArchive(members));
  ResetDataFiles();
  ASSERT_TRUE(G_Level->Load(1)) << G_Level->LastError;
  EXPECT_EQ(G_Blocks.Count(), 1u);
  EXPECT_EQ(G_BrickCount, 0);
  Frames(10);
}

TEST_F(StageTest, LevelTableIslandsAndRounds) {
  // The stage of each level 1..6. Levels 4 to 6 use the snow tileset; the others use desert.
  const int stages[] = {1, 1, 2, 3, 3, 3};
  for (int n = 1; n <= 6; ++n) {
    TLevelFilesDesc l = FixtureLevel(n, {Block(1, 300)});
    l.description.params.stage = stages[n - 1];
    l.description.params.tileset = n >= 4 ? "snow" : "desert";
    WriteLevelFile(l);
  }
  // Level 5's description has no params as its second tag.
  WriteText("data/levels/level005.xml",
            "<level>\n<image path=\"x.png\" layer=\"0\" floor=\"0\" x=\"0\" y=\"0\" scale=\"1\" alpha=\"1\" angle=\"0\" "
            "obstacle=\"0\"/>\n<params num=\"5\" stage=\"3\" tileset=\"snow\"/>\n");
  ResetDataFiles();
  // Six levels on disk give a count of 7, and the info table has the same size.
  ASSERT_EQ(TLevel::CountLevels(), 7);
  ASSERT_EQ(G_LevelInfo.size(), 7u);
  EXPECT_EQ(TLevel::GetInfo(2, 0), 1);
  EXPECT_EQ(TLevel::GetInfo(3, 0), 2);
  EXPECT_EQ(TLevel::GetInfo(1, 1), 1);
  EXPECT_EQ(TLevel::GetInfo(4, 1), 2);
  // Level 5's loose description puts an image tag before params. Its island therefore reads as 0,
  // while its stage, 3, is still found.
  EXPECT_EQ(TLevel::GetIsland(5), 0) << "params must be the second tag";
  EXPECT_EQ(TLevel::GetInfo(5, 0), 3);
  // Level 0 lies outside the table and gives -1.
  EXPECT_EQ(TLevel::GetInfo(0, 0), -1);
  EXPECT_EQ(TLevel::GetInfo(32, 1), 1);
  G_Game->Stage = 3;
  // With the current stage set to 3, asking about the level past the last one gives stage 3 + 1.
  EXPECT_EQ(TLevel::GetInfo(7, 0), 4) << "past the last level: the next stage";
  // A level's round is its position within its stage. The stages 1,1,2,3,3,3 give rounds
  // 1,2,1,1,2,3.
  const int rounds[] = {1, 2, 1, 1, 2, 3};
  for (int n = 1; n <= 6; ++n) {
    TLevel::SetLevel(n);
    EXPECT_EQ(G_Game->Round, rounds[n - 1]) << n;
    EXPECT_EQ(G_Game->Stage, stages[n - 1]) << n;
  }
  TLevel::SetLevel(6);
  // From level 6, which is round 3 of stage 3, PrevLevel gives 4, the level that holds round 1 of
  // the same stage.
  EXPECT_EQ(TLevel::PrevLevel(), 4);
}

TEST_F(StageTest, DecorationPathsStayInTheDataFolder) {
  // A small picture inside the data folder, and paths that leave it.
  TPixmap pm(4, 4);
  pm.Fill(PackARGB(255, 10, 20, 30));
  ASSERT_TRUE(pm.SavePNG(dir + "/data/deco.png"));
  TLevelFilesDesc l = FixtureLevel(1, {Block(1, 300)});
  // Only the first path names an existing file inside the data folder. The others climb out of it,
  // are absolute, or name a missing file, and none of these may produce an image.
  for (const char* p : {"data/deco.png", "../deco.png", "/etc/passwd", "data/../../deco.png", "data/none.png"}) {
    TLevelImageDesc img;
    img.path = p;
    img.layer = 1;
    l.description.images.push_back(img);
  }
  ASSERT_TRUE(LoadFixture(l)) << G_Level->LastError;
  ASSERT_EQ(G_WorldImages.Count(), 1u);
  // The stored name is the file name alone, with the "data/" part dropped.
  EXPECT_EQ(G_WorldImages.First()->name, "deco.png");
  EXPECT_EQ(G_WorldImages.First()->layer, 1);
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

TEST_F(StageTest, FuzzSeedLevelLoadsWithEveryMember) {
  // A seed file from the fuzz corpus that contains every level member.
  std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/tests/fuzz/corpus/level_archive/full.lvl", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  WriteBytes(LevelPath(1), bytes);
  ResetDataFiles();
  ASSERT_TRUE(G_Level->Load(1)) << G_Level->LastError;
  EXPECT_EQ(G_Blocks.Count(), 8u);
  EXPECT_EQ(G_Level->water, 1);
  EXPECT_TRUE(G_World->Water);
  EXPECT_TRUE(G_World->MovingFloor);
  EXPECT_EQ(G_BrickCount, 16);
  // Three trolleys are expected: the level's two plus the copy of the second one.
  EXPECT_EQ(G_Trolleys.Count(), 3u) << "two trolleys and the copy of the second";
  // The brownie is the sixth block in load order, at index 5.
  EXPECT_EQ(TBlock::Brownie, G_Blocks.At(5));
  Frames(100);
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

// A busy stage run for a long time: blocks keep landing and clearing, and no
// list grows: contacts, emitters, visuals, the physics lists.
TEST_F(StageTest, LongRunKeepsEveryListBounded) {
  std::vector<TBlockDesc> pile;
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 9; ++c) pile.push_back(Block((3 * r + c) % 5 + 1, 182 + 54 * c + (r % 2) * 4, kRestY - 54 * r));
  TLevelFilesDesc l = FixtureLevel(1, pile);
  l.has_bricks = true;
  l.bricks.KeepLowerRows(2, 20);
  ASSERT_TRUE(LoadFixture(l));
  ASSERT_EQ(G_Blocks.Count(), 63u);
  size_t maxVisuals = 0, maxEmitters = 0, maxParticles = 0, maxConstraints = 0, maxForces = 0;
  for (int f = 0; f < 10000; ++f) {
    Frame();
    TVisuals::UpdateVisuals(1);
    // Keep the stage busy: a new creature every 40 frames while there is room.
    if (f % 30 == 0 && G_Blocks.Count() < 75) Drop(Rand(1, 5), float(Rand(200, 600)), 120);
    // A loss is cleared every frame so the run goes on for all 10000 frames.
    if (G_Game->Over) G_Game->Over = 0;
    maxVisuals = std::max(maxVisuals, G_VisualsList.Count());
    maxEmitters = std::max(maxEmitters, G_StageEmitters.Count());
    maxParticles = std::max(maxParticles, G_World->Physics->Particles.Count());
    maxConstraints = std::max(maxConstraints, G_World->Physics->Constraints.Count());
    maxForces = std::max(maxForces, G_World->Physics->Forces.Count());
    for (auto it = G_Blocks.begin(); it.Valid(); it.Next()) {
      ASSERT_TRUE(it->Group->CollideList.Empty());
      ASSERT_TRUE(it->Group->CollideList3.Empty());
      // A non-finite position would mean the physics has diverged somewhere in the long run.
      ASSERT_TRUE(std::isfinite(it->RenderX) && std::isfinite(it->RenderY));
    }
  }
  EXPECT_GT(G_Player->scores, 0) << "blocks were cleared along the way";
  EXPECT_LT(maxVisuals, 400u);
  EXPECT_LT(maxEmitters, 300u);
  // The particle bound allows five particles per block over 80 blocks, which is above the 75-block
  // cap, plus some slack.
  EXPECT_LE(maxParticles, 5u * 80 + 20);
  EXPECT_LE(maxConstraints, 10u * 80 + 4 * 80 * 4 + 20);
  EXPECT_LT(maxForces, 50u);
}

}  // namespace
}  // namespace velmora::test
