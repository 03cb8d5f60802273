// The wall bricks: damage frames, hits and their margin, bursting, the
// falling column, the file and its saved layout.
#include "stage_fixture.h"

namespace velmora::test {
namespace {

using BrickTest = StageFixture;

// With max_hp 25 the table pins both sides of each frame boundary: 16 still shows frame 0 and 15
// shows frame 1, while 9 shows frame 1 and 8 shows frame 2.
TEST_F(BrickTest, DamageFramesFollowHitPoints) {
  TBrick b;
  b.max_hp = 25;
  const std::pair<int, int> cases[] = {{25, 0}, {16, 0}, {15, 1}, {9, 1}, {8, 2}, {1, 2}};
  for (auto [hp, frame] : cases) {
    b.hp = hp;
    EXPECT_EQ(b.Frame(), frame) << hp;
  }
}

TEST_F(BrickTest, HitsReachFivePixelsOutside) {
  TBrick::CreateWall(8, 8);
  EXPECT_EQ(G_BrickCount, 64);
  // The cell at (0, 0) is 48 px square, with its corner at (185, 210).
  auto b = TBrick::Cell(0, 0);  // x 185..233, y 210..258
  // At x 180 the hit is exactly 5 px left of the edge and takes 10 off the 40 hp. At x 179, 6 px
  // out, it misses, so hp stays 30.
  TBrick::Hit(185 - 5, 230, 10);
  EXPECT_EQ(b->hp, 30);
  TBrick::Hit(185 - 6, 230, 10);
  EXPECT_EQ(b->hp, 30);
  // A hit 5 px above the top edge and a hit inside both count, taking 30 down to 10.
  TBrick::Hit(200, 210 - 5, 10);
  TBrick::Hit(200, 220, 10);
  EXPECT_EQ(b->hp, 10);
  EXPECT_TRUE(TBrick::Cell(0, 0));
  TBrick::Hit(200, 220, 10);  // the fourth hit of 10 bursts a 40 hp brick
  EXPECT_FALSE(TBrick::Cell(0, 0));
}

TEST_F(BrickTest, ColumnFallsOneCellPerUpdateThenLands) {
  TBrick::CreateWall(8, 8);
  auto above = TBrick::Cell(3, 5);
  // Empty placeholders hold the bricks above them.
  TBrick::Cell(2, 7)->empty = 1;
  auto held = TBrick::Cell(2, 6);
  // The point is the centre of cell (3, 7), at 353, 570. Four hits of 10 burst its 40 hp brick.
  for (int i = 0; i < 4; ++i) TBrick::Hit(3 * 48 + 185 + 24, 7 * 48 + 210 + 24, 10);
  ASSERT_FALSE(TBrick::Cell(3, 7));
  // The first update moves only the brick directly above the gap. The one in row 5 waits a further
  // update.
  TBrick::UpdateBricks(1);
  EXPECT_EQ(TBrick::Cell(3, 7)->wall_y, 7) << "the brick of row 6 moved down";
  EXPECT_EQ(above->wall_y, 5);
  TBrick::UpdateBricks(1);
  EXPECT_EQ(above->wall_y, 6);
  EXPECT_EQ(above->y, 5 * 48 + 210) << "the grid moves at once, the picture falls";
  float last = above->y;
  int landed = 0;
  // Within 60 updates the picture must reach row 6's pixel height, 498, and it must never rise on
  // the way.
  for (int i = 0; i < 60 && !landed; ++i) {
    TBrick::UpdateBricks(1);
    EXPECT_GE(above->y, last);
    last = above->y;
    if (above->y == 6 * 48 + 210) landed = 1;
  }
  EXPECT_TRUE(landed);
  EXPECT_EQ(above->impulse_flag, 1);
  EXPECT_EQ(held->wall_y, 6) << "a brick above a placeholder stays";
  // The count ends two below the full 64: the burst brick and the placeholder made empty.
  EXPECT_EQ(G_BrickCount, 64 - 1 - 1);
}

TEST_F(BrickTest, FileAndSaveLayout) {
  TBrickWallDesc wall;
  // Two lower rows of 8 cells give the 16 bricks of 25 hp checked below; the upper cells come back
  // as empty.
  wall.KeepLowerRows(2, 25);
  auto s = TextStream(WriteBricks(wall));
  ASSERT_EQ(TBrick::Load(s), 1);
  EXPECT_EQ(G_BrickCount, 16);
  EXPECT_EQ(TBrick::Cell(0, 7)->hp, 25);
  EXPECT_EQ(TBrick::Cell(0, 0)->empty, 1);
  // The game's own save writes what the generator writes.
  EXPECT_EQ(TBrick::SaveText(), WriteBricks(wall));
  const std::string text = TBrick::SaveText();
  // The header "<bricks>\n" is 9 characters, so searching from index 9 finds the end of the first
  // node line. That line shows that saving starts at cell (7, 7).
  EXPECT_EQ(text.substr(0, text.find('\n', 9) + 1), "<bricks>\n   <node x=\"7\" y=\"7\" hp=\"25\" empty=\"0\"/>\n");
  // The path is given without an extension, and the file is read back as wall.xml.
  ASSERT_EQ(TBrick::Save(dir + "/wall"), 1);
  std::ifstream f(dir + "/wall.xml");
  std::stringstream ss;
  ss << f.rdbuf();
  EXPECT_EQ(ss.str(), text);
  // A path under a missing folder makes Save return 0 and log the error checked next.
  EXPECT_EQ(TBrick::Save(dir + "/no/such/folder/wall.xml"), 0);
  EXPECT_NE(LogText().find("[TBrick ERROR : Save] Failed to create/overwrite the specified path!"), std::string::npos);
}

TEST_F(BrickTest, BadFilesLeaveNoWall) {
  EXPECT_EQ(TBrick::Load(nullptr), 0);
  EXPECT_EQ(TBrick::Load(TextStream("<wall>\n<node x=\"1\" y=\"1\" hp=\"5\" empty=\"0\"/>\n")), 0);
  EXPECT_FALSE(TBrick::HasWall());
  EXPECT_EQ(G_BrickCount, 0);
  const std::string log = LogText();
  EXPECT_NE(log.find("[TBrick ERROR : Load] Failed to load the specified path!"), std::string::npos);
  EXPECT_NE(log.find("[TBrick ERROR : Load] The file does not begin with a bricks tag!"), std::string::npos);
  // Cells outside the wall are ignored.
  ASSERT_EQ(TBrick::Load(TextStream("<bricks>\n<node x=\"9\" y=\"-1\" hp=\"5\" empty=\"0\"/>\n")), 1);
  EXPECT_EQ(G_BrickCount, 64);
}

TEST_F(BrickTest, RemovalsDamageTheWallBehindTheBlocks) {
  TLevelFilesDesc l = FixtureLevel(1, {Block(1, 250), Block(1, 305), Block(1, 360)});
  l.has_bricks = true;
  l.bricks.KeepLowerRows(1, 20);
  ASSERT_TRUE(LoadFixture(l));
  // One kept row of 8 bricks at 20 hp.
  EXPECT_EQ(G_BrickCount, 8);
  Frames(60);
  EXPECT_EQ(G_Blocks.Count(), 0u);
  EXPECT_LT(G_BrickCount, 8) << "blocks over 20 hp bricks burst them";
}

}  // namespace
}  // namespace velmora::test
