// Blocks: class decoding, the body, the blocks file, the level
// replacements, settling, and the picture stretched over the corners.
#include <cmath>
#include <set>

#include "content/res_manager.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "stage_fixture.h"

namespace velmora::test {
namespace {

using BlockTest = StageFixture;

TEST_F(BlockTest, ClassNumbersDecodeToColourAndArmour) {
  struct Case {
    int file, cls, armour;
  };
  // Each case gives a file number, then the class and armour it decodes to. 3, 30 and 300 give
  // class 3 with armour 0, 1 and 2; 7000 gives 7 with 3; 11 stays 11. 0 and -4 fall back to class
  // 1, and 110 gives class 1 with armour 2.
  const Case cases[] = {{3, 3, 0},   {30, 3, 1},  {300, 3, 2}, {7000, 7, 3}, {90, 9, 1},
                        {11, 11, 0}, {0, 1, 0},   {-4, 1, 0},  {110, 1, 2}};
  for (const Case& c : cases) {
    TBlock b;
    // SetClass decodes class_ in place, so the raw file number goes into class_ first and is
    // overwritten.
    b.class_ = c.file;
    b.SetClass();
    EXPECT_EQ(b.class_, c.cls) << c.file;
    EXPECT_EQ(b.armor, c.armour) << c.file;
    EXPECT_EQ(b.max_armor, c.armour) << c.file;
  }
}

TEST_F(BlockTest, FileBlocksBodiesBossesAndTrolleys) {
  std::string text =
      "<blocks>\n"
      "<block class=\"11\" boss_class=\"6\" money=\"0\" bonus_class=\"0\" scale=\"0.7\" trolley=\"0\"/>\n"
      "<center x=\"300\" y=\"400\" static=\"0\"/>\n"
      "<block class=\"900\" boss_class=\"0\" money=\"40\" bonus_class=\"2\" trolley=\"0\"/>\n"
      "<upleft x=\"382.4\" y=\"382.4\" static=\"1\"/>\n"
      "<block class=\"2\" boss_class=\"3\" money=\"0\" bonus_class=\"4\" scale=\"nan\" trolley=\"0\"/>\n"
      "<center x=\"1e30\" y=\"-1e30\" static=\"0\"/>\n"
      "<image path=\"x\"/>\n"
      "<block class=\"1\"/>\n";
  ASSERT_TRUE(TBlock::LoadBlocks(TextStream(text)));
  ASSERT_EQ(G_Blocks.Count(), 3u) << "reading stops at the first unknown tag";
  auto boss = G_Blocks.At(0), chest = G_Blocks.At(1), plain = G_Blocks.At(2);
  EXPECT_EQ(boss->class_, TBlock::BOSS);
  EXPECT_EQ(boss->armor, 52);
  EXPECT_EQ(TBlock::Brownie, boss);
  // A scale of 0.7 gives the boss a radius of 48 × 0.7 = 33.6. Without a scale, a block gets the
  // 26.4 radius seen below.
  EXPECT_NEAR(boss->Center->radius, 48 * 0.7f, 1e-3);
  EXPECT_EQ(boss->Group->class_, TBlock::BOSS);
  // The file's boss_class of 6 is checked as BROWNIE on the group, and loading the boss also sets
  // TBlock::Brownie to it.
  EXPECT_EQ(boss->Group->boss_class, TBlock::BROWNIE);
  EXPECT_EQ(chest->class_, TBlock::BONUS);
  EXPECT_EQ(chest->bonus_class, TBlock::CHEST_01);
  // Class 900 decodes to armour 2 with a chest bonus kind.
  EXPECT_EQ(chest->armor, 2);
  EXPECT_EQ(chest->Money, 40);
  EXPECT_EQ(chest->UpLeft->static_, 1);
  EXPECT_NEAR(chest->Center->radius, 26.4f, 1e-3) << "a missing scale is the normal one";
  EXPECT_EQ(plain->bonus_class, 0) << "only bonuses read a bonus kind";
  EXPECT_EQ(plain->boss_class, 0);
  EXPECT_NEAR(plain->Center->radius, 26.4f, 1e-3);
  // A scale of "nan" and a centre at ±1e30 still give the normal radius and a finite x.
  EXPECT_TRUE(std::isfinite(plain->Center->x));
  // Every loaded block, and its group, comes out released, with its centre marked WaterDrop 1.
  for (auto it = G_Blocks.begin(); it.Valid(); it.Next()) {
    EXPECT_EQ(it->Released, 1);
    EXPECT_EQ(it->Group->Released, 1);
    EXPECT_EQ(it->Center->WaterDrop, 1);
  }
}

TEST_F(BlockTest, LevelReplacementsOfTheTimeFreeze) {
  struct Case {
    int level, cls, bonus, armour, money;
  };
  // Each case gives a level, then the class, bonus, armour and money that a time-freeze block of
  // class 9 turns into there. Level 56 gives class 9, bonus 2 and 100 money; level 52 gives bonus
  // 6 with armour 0.
  const Case cases[] = {{50, 1, 0, 1, 0}, {51, 2, 0, 1, 0}, {56, 9, 2, 1, 100}, {61, 3, 0, 2, 0}, {52, 9, 6, 0, 0}};
  for (const Case& c : cases) {
    TBlockDesc tf = Block(9, 300);
    tf.bonus_class = TBlock::TIME_FREEZE;
    ASSERT_TRUE(LoadFixture(FixtureLevel(c.level, {tf})));
    auto b = G_Blocks.First();
    EXPECT_EQ(b->class_, c.cls) << c.level;
    EXPECT_EQ(b->bonus_class, c.bonus) << c.level;
    EXPECT_EQ(b->armor, c.armour) << c.level;
    EXPECT_EQ(b->Money, c.money) << c.level;
  }
}

TEST_F(BlockTest, TwoSettledBlocksSitOneDiameterApart) {
  // Dropped at (380, 300) and (400, 420), the blocks fall against the fixture floor and settle.
  ASSERT_TRUE(LoadFixture(FixtureLevel(1, {Block(1, 380, 300), Block(2, 400, 420)})));
  Frames(400);
  auto a = G_Blocks.At(0), b = G_Blocks.At(1);
  const float d = std::hypot(a->RenderX - b->RenderX, a->RenderY - b->RenderY);
  // Two touching blocks of radius 26.4 sit 52.8 apart, centre to centre, within 3 px.
  EXPECT_NEAR(d, 52.8f, 3.0f);
  EXPECT_NEAR(b->RenderY, kRestY, 2.0f);
  const float x0 = a->RenderX, y0 = a->RenderY;
  // Thirty more frames must move the upper block less than 0.05 px.
  Frames(30);
  EXPECT_NEAR(a->RenderX, x0, 0.05f) << "at rest";
  EXPECT_NEAR(a->RenderY, y0, 0.05f) << "at rest";
}

TEST_F(BlockTest, EyesBlinkAndLookAround) {
  auto b = Drop(1, 300, float(kRestY));
  std::set<int> states;
  int blinks = 0;
  // Each of the 60 × 30 = 1800 frames advances the fixture clock by 1000/60 ms and copies it into
  // G_Now before the blink and state updates.
  for (int i = 0; i < 60 * 30; ++i) {
    clock += 1000.0 / 60.0;
    G_Now = int(clock);
    b->BlinkUpdate();
    b->StateUpdate();
    states.insert(b->State);
    blinks += b->Blink;
  }
  // Over that run at least three distinct states and some blinking must show up.
  EXPECT_GE(states.size(), 3u);
  EXPECT_GT(blinks, 0);
}

class BlockDrawTest : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    SetHeadless(true);
    // Without a display the whole draw test is skipped.
    if (!GraphicsOpen() && !Graphics(800, 600)) GTEST_SKIP() << "no display: " << GraphicsError();
    // A plain red picture of 7 eye frames as the red block strip.
    TPixmap frame(64, 64);
    frame.Fill(PackARGB(255, 255, 0, 0));
    // Seven 64 by 64 frames, all filled red, are registered as IMAGE_BLOCK_RED in scope StageTest
    // before TBlock::Init runs.
    TImageRef img = TImage::Create(64, 64, 7);
    for (int f = 0; f < 7; ++f) img->SetFramePixmap(f, frame);
    auto rec = std::make_shared<TResImage>();
    G_ResManager->ResAddData("test/red.png", "IMAGE_BLOCK_RED", rec, "StageTest");
    rec->Data = img;
    TBlock::Init();
  }
  void TearDown() override {
    // The scope is unloaded and Init runs again, undoing what SetUp added.
    if (G_ResManager) G_ResManager->UnLoadScope("StageTest");
    TBlock::Init();
    StageFixture::TearDown();
  }
};

TEST_F(BlockDrawTest, PushedBlockIsDrawnAsTheQuadOfItsCorners) {
  auto b = TBlock::Create(400, 300, 0, 0);
  b->class_ = TBlock::RED;
  b->SyncGroup();
  auto draw = [&] {
    SetClsColor(0, 0, 0);
    Cls();
    TBlock::DrawBlocks();
  };
  draw();
  auto red = [](int x, int y) { return PixelR(ReadCanvasPixel(x, y)) > 200; };
  // Upright: a square 1.5 x 35.2 px wide around the centre.
  EXPECT_TRUE(red(400, 300));
  // (424, 276) lies 24 px from the centre on each axis, inside the half width of 26.4. (400, 268)
  // lies 32 px above the centre, outside it.
  EXPECT_TRUE(red(424, 276));
  EXPECT_FALSE(red(400, 268));
  // Squashed: the upper right corner pushed 20 px up.
  b->UpRight->Position(b->UpRight->x, b->UpRight->y - 20);
  draw();
  // Upright, the top right corner is near (426.4, 273.6); raising it 20 px to about 253.6 brings
  // (420, 260) inside the drawn quad.
  EXPECT_TRUE(red(420, 260)) << "inside the stretched corner";
  // (380, 262) lies above the unmoved upper left corner at about y 273.6.
  EXPECT_FALSE(red(380, 262)) << "the upper left stays where it was";
  EXPECT_TRUE(red(400, 300));
}

}  // namespace
}  // namespace velmora::test
