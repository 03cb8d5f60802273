// The help panel: closing it brings the in-level menu back.
#include "complete_fixture.h"
#include "menus/help.h"

using namespace velmora;

namespace {
using HelpTest = CompleteTest;
}

TEST_F(HelpTest, EscapeOrEnterClosesAndTheMenuReopensOnceAfterThePanelHasGone) {
  // Both keys run the same check, with the manager reset between them.
  for (int key : {KEY_ESCAPE, KEY_ENTER}) {
    SCOPED_TRACE(key);
    G_WidgetManager.Reset();
    int reopened = 0;
    bool goneFirst = false;
    std::shared_ptr<THelp> h;
    // h is declared before the call so the callback can check whether the panel had already left
    // the list when it ran.
    h = ShowHelp([&] {
      ++reopened;
      goneFirst = !InList(h.get());
    });
    ASSERT_TRUE(InList(h->BUTTON_OK.get()));
    // The panel starts one panel height above the top and slides down until Settled.
    EXPECT_FLOAT_EQ(h->_y, (float)-h->_height);
    for (int i = 0; i < 300 && !h->Settled(); ++i) Frames();
    ASSERT_TRUE(h->Settled());
    // OK is centred horizontally in the panel.
    EXPECT_FLOAT_EQ(h->BUTTON_OK->_x, h->_x + (h->_width - h->BUTTON_OK->_width) / 2);
    Tap(key);
    for (int i = 0; i < 300 && InList(h.get()); ++i) Frames();
    EXPECT_FALSE(InList(h.get()));
    EXPECT_FALSE(InList(h->BUTTON_OK.get()));
    EXPECT_EQ(reopened, 1);
    EXPECT_TRUE(goneFirst);
    // The callback runs once, on the first removal only.
    G_WidgetManager.RemoveWidget(h);  // removing again does not reopen the menu
    EXPECT_EQ(reopened, 1);
  }
}

TEST_F(HelpTest, OkButtonClosesToo) {
  int reopened = 0;
  auto h = ShowHelp([&] { ++reopened; });
  h->DePress(THelp::BUTTON_OK_ID);
  // The first press starts hiding; the second comes while hiding and does not trigger a second
  // reopen.
  h->DePress(THelp::BUTTON_OK_ID);  // a second press while hiding is ignored
  for (int i = 0; i < 300 && InList(h.get()); ++i) Frames();
  EXPECT_EQ(reopened, 1);
}
