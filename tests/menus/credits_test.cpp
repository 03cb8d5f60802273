// The credits: scrolling, the alternating landscapes, the blinking hint and
// the way out.
#include "complete_fixture.h"
#include "menus/credits.h"
#include "shell/screens.h"

using namespace velmora;

namespace {

class CreditsTest : public CompleteTest {
 public:
  std::shared_ptr<CreditsTest> self;
  int menuShown = 0;
  std::shared_ptr<TWidget> menu = std::make_shared<TWidget>();
  void SetUp() override {
    CompleteTest::SetUp();
    ResetScreens();
    InstallScreen(TScreen::MainMenu, [this] {
      ++menuShown;
      return menu;
    });
  }
  void TearDown() override {
    ResetScreens();
    CompleteTest::TearDown();
  }
};

}  // namespace

TEST_F(CreditsTest, ScrollsFromTheBottomAndStartsOverOnceThePictureHasLeft) {
  auto c = MakeCredits();
  G_WidgetManager.AddWidget(c);
  c->Text = TImage::Create(600, 100);
  c->Backs[0] = TImage::Create(8, 8);
  c->Backs[1] = TImage::Create(8, 8);
  c->Back = c->Backs[0];
  EXPECT_FLOAT_EQ(c->y, 500);
  EXPECT_FLOAT_EQ(c->Fade->alpha, 1);  // fades in from black
  Frames(10);
  EXPECT_NEAR(c->y, 496, 1e-3);
  // 600 pixels to leave the top (500 + 100 tall) at 0.4 per frame.
  Frames(1491);
  EXPECT_GT(c->y, 400);  // started again at 500
  EXPECT_EQ(menuShown, 0);
  // The hint blinks between 0 and 1.
  float lo = 1, hi = 0;
  for (int i = 0; i < 120; ++i) {
    Frames();
    lo = std::min(lo, c->alpha);
    hi = std::max(hi, c->alpha);
  }
  EXPECT_FLOAT_EQ(lo, 0);
  EXPECT_FLOAT_EQ(hi, 1);
}

TEST_F(CreditsTest, LandscapesTakeTurnsEveryTwentySeconds) {
  auto c = MakeCredits();
  G_Now = 50000;  // long after start: the first landscape still gets its time
  G_WidgetManager.AddWidget(c);
  c->Backs[0] = TImage::Create(8, 8);
  c->Backs[1] = TImage::Create(8, 8);
  c->Back = c->Backs[0];
  Frames(1);
  EXPECT_EQ(c->Back, c->Backs[0]);
  G_Now = 50000 + 20001;
  Frames(1);
  EXPECT_EQ(c->Back, c->Backs[1]);
  G_Now += 19000;
  Frames(1);
  EXPECT_EQ(c->Back, c->Backs[1]);
  G_Now += 1100;
  Frames(1);
  EXPECT_EQ(c->Back, c->Backs[0]);
}

TEST_F(CreditsTest, AHeldKeyKeepsTheExitWaitingUntilReleasedThenTheMenuReturns) {
  auto c = MakeCredits();
  G_WidgetManager.AddWidget(c);
  InjectKey(KEY_SPACE, true);
  Frames(40);
  EXPECT_EQ(c->hiding, 1);
  EXPECT_LT(c->Fade->alpha, 0.05f);  // restarted every frame while held
  EXPECT_EQ(menuShown, 0);
  InjectKey(KEY_SPACE, false);
  Frames(23);
  EXPECT_EQ(menuShown, 0);
  Frames(3);
  EXPECT_EQ(menuShown, 1);  // about 25 frame units (0 to 1 at 0.04) after the release
  // A click starts the exit as well.
  auto d = MakeCredits();
  G_WidgetManager.AddWidget(d);
  d->Fade->alpha = 0;
  G_Mouse.Bt1Hit = 1;
  d->Update(1);
  EXPECT_EQ(d->hiding, 1);
}
