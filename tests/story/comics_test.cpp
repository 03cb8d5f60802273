// The comic screen's page hand-over rules, on a fixture script (no pictures).
#include <gtest/gtest.h>

#include "platform/timer.h"
#include "shell/globals.h"
#include "shell/widget.h"
#include "story/comics.h"
#include "story/dialog_script.h"

using namespace velmora;

namespace {

class ComicsFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFixedClock(true);
    G_Now = 1000;
    G_DialogsDat.assign(2011, "");
    G_ComicsFinishedHook = [this] { ++finished; };
  }
  void TearDown() override {
    G_WidgetManager.Reset();
    G_DialogsDat.clear();
    G_ComicsFinishedHook = nullptr;
    SetFixedClock(false);
  }
  // One 60 Hz frame on both clocks.
  void Frame(TComics& c, int n = 1) {
    for (int i = 0; i < n; ++i) {
      G_Now += 17;
      AdvanceClock(17);
      c.Update(1);
    }
  }
  void Script(int id, const std::string& text) { G_DialogsDat[size_t(id - 1001)] = text; }
  int finished = 0;
};

TEST_F(ComicsFlow, APageLeavesAfterItsLifeOrAtOnceWhenSkippedOnItsTypedLastPhrase) {
  Script(3001, "<Ello><White>Hi.</White></Ello>");
  Script(3002, "<Ello><White>One.</White></Ello><Redrice><White>Two.</White></Redrice>");
  auto c = TComics::Create(1);
  G_WidgetManager.AddWidget(c);
  Frame(*c, 60 * 5);  // typed and expired, but the page's 10 s are not over
  EXPECT_EQ(c->PageIndex(), 0);
  int waited = 0;
  while (c->PageIndex() == 0 && waited < 60 * 10) Frame(*c), ++waited;
  EXPECT_EQ(c->PageIndex(), 1);
  EXPECT_GT(waited, 60 * 4);  // not before the page's 10 s
  // Page 2: skip hurries the typing, then moves to the last phrase; skip on
  // the typed last phrase hands over at once.
  Frame(*c, 32);  // the narration starts 500 ms after the page
  ASSERT_TRUE(c->Dialog && c->Dialog->Phrase);
  EXPECT_EQ(c->Dialog->Phrase->id, 1);
  c->DePress(TComics::ButtonSkip_ID);  // still typing: faster
  EXPECT_EQ(c->Dialog->Phrase->id, 1);
  Frame(*c, 10);
  c->DePress(TComics::ButtonSkip_ID);
  Frame(*c, 1);
  ASSERT_TRUE(c->Dialog->Phrase);
  EXPECT_EQ(c->Dialog->Phrase->id, 2);
  Frame(*c, 30);
  ASSERT_TRUE(c->Dialog->PrinterDone());
  c->DePress(TComics::ButtonSkip_ID);
  Frame(*c, 1);
  EXPECT_EQ(c->PageIndex(), 2);
}

TEST_F(ComicsFlow, APageWithoutPhrasesWaitsAndCloseEndsTheComic) {
  auto c = TComics::Create(1);
  G_WidgetManager.AddWidget(c);
  Frame(*c, 60 * 20);
  EXPECT_EQ(c->PageIndex(), 0);
  c->DePress(TComics::ButtonSkip_ID);  // nothing to skip
  Frame(*c, 1);
  EXPECT_EQ(c->PageIndex(), 0);
  c->DePress(TComics::ButtonClose_ID);
  c->DePress(TComics::ButtonClose_ID);
  Frame(*c, 60);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(G_WidgetManager.Contains(c.get()));
}

}  // namespace
