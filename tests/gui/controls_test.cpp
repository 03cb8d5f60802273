// The controls under synthetic mouse input through the widget manager.
#include <memory>

#include "gui/button_widget.h"
#include "gui/checkbox.h"
#include "gui/dialog_button.h"
#include "gui/hyper_link.h"
#include "gui/listbox.h"
#include "gui/message_label.h"
#include "gui/progress_bar.h"
#include "gui/scroll_bar_h.h"
#include "gui_fixture.h"

using namespace velmora;

namespace {

class ButtonTest : public GuiTest {
 protected:
  std::shared_ptr<TRecorder> screen;
  TButtonWidgetRef button;
  void SetUp() override {
    GuiTest::SetUp();
    // A full-screen widget under the button, as every screen has.
    screen = std::make_shared<TRecorder>();
    screen->Resize(0, 0, 800, 600);
    G_WidgetManager.AddWidget(screen);
    // The button sits at (100, 100) with its 80x30 picture and reports id 7 to screen. The last
    // case below treats x 100 itself as outside it.
    button = CreateButton(100, 100, Img(80, 30), "", 7, screen, 2, 2);
    G_WidgetManager.AddWidget(button);
  }
};

}  // namespace

TEST_F(ButtonTest, ClickCountsOnlyWhenPressedAndReleasedOverIt) {
  // One run per case: press at downX, hold, move to releaseX, release. It checks the DePress
  // events the screen got and the sounds played.
  struct Case {
    const char* what;
    float downX, releaseX;  // y is 115 throughout
    int presses, clickSounds;
  } cases[] = {
      {"press and release over it", 140, 150, 1, 1},
      {"slide off while pressed", 140, 300, 0, 1},
      {"pressed elsewhere, released over it", 300, 140, 0, 0},
      {"on the left edge (outside)", 100, 100, 0, 0},
  };
  for (const auto& c : cases) {
    // SetUp and TearDown run around each case, so every case starts with fresh widgets and empty
    // recorders.
    SetUp();
    Move(c.downX, 115);
    Frames();
    Down();
    Frames(3);  // held: MouseDown repeats, the sound plays once
    Move(c.releaseX, 115);
    Frames();
    Up();
    Frames();
    // The press plays the click sound even when the release falls elsewhere. Sliding off gives one
    // sound and no event; pressing elsewhere gives neither.
    EXPECT_EQ((int)screen->events.size(), c.presses) << c.what;
    EXPECT_EQ((int)sounds.size(), c.clickSounds) << c.what;
    if (c.presses) {
      EXPECT_EQ(screen->events[0], "DePress 7");
      EXPECT_EQ(sounds[0], "SOUND_BT_CLICK");
    }
    EXPECT_EQ(button->IsDown, 0) << c.what;
    TearDown();
  }
}

TEST_F(ButtonTest, SlidingOffAndBackBeforeReleaseStillClicks) {
  Move(140, 115);
  Frames();
  Down();
  Frames();
  Move(400, 300);
  Frames();
  // The button stays down while the pointer is off it, so coming back before the release still
  // counts as a click.
  EXPECT_EQ(button->IsDown, 1);
  Move(150, 120);
  Frames();
  Up();
  Frames();
  EXPECT_EQ(screen->events, std::vector<std::string>{"DePress 7"});
}

TEST_F(ButtonTest, LockedButtonGivesNoClickNoSoundNoPressedState) {
  button->locked = 1;
  Move(140, 115);
  Frames();
  Down();
  Frames();
  EXPECT_EQ(button->IsDown, 0);
  Up();
  Frames();
  EXPECT_TRUE(screen->events.empty());
  EXPECT_TRUE(sounds.empty());
  // Unlocked again, it works.
  button->locked = 0;
  ClickAt(140, 115);
  EXPECT_EQ(screen->events, std::vector<std::string>{"DePress 7"});
}

TEST_F(ButtonTest, RightButtonReleaseActivatesWithoutSound) {
  // The third argument selects the right button: it activates the button but plays no sound.
  ClickAt(140, 115, 2);
  EXPECT_EQ(screen->events, std::vector<std::string>{"DePress 7"});
  EXPECT_TRUE(sounds.empty());
}

TEST_F(ButtonTest, HoverFadesInAndOutAndNotifies) {
  Move(140, 115);
  Frames(5);
  // Five frames give 0.5, so the highlight rises 0.1 a frame and stops at 1.
  EXPECT_NEAR(button->OverAlpha, 0.5f, 1e-4);
  EXPECT_EQ(screen->overs, 5);
  EXPECT_GE(screen->enters, 1);
  Frames(20);
  EXPECT_FLOAT_EQ(button->OverAlpha, 1.0f);
  Move(400, 400);
  Frames(3);
  EXPECT_EQ(screen->leaves, 1);
  // Fading out goes at the same rate: 1.0 minus three steps of 0.1 gives 0.7.
  EXPECT_NEAR(button->OverAlpha, 0.7f, 1e-4);
  Frames(20);
  EXPECT_FLOAT_EQ(button->OverAlpha, 0.0f);
}

TEST_F(ButtonTest, BlinkPulsesWithAHoldAtEachEnd) {
  button->blink = TButtonBlink::BRIGHTEN;
  Move(400, 400);
  // Watch one full pulse: the times the highlight reaches 1 and 0, and how
  // long it stays there.
  int reachedTop = -1, leftTop = -1, reachedBottom = -1, leftBottom = -1;
  for (int i = 0; i < 200 && leftBottom < 0; ++i) {
    const float before = button->OverAlpha;
    Frames();
    const float a = button->OverAlpha;
    // This is the time before this frame's 17 ms step, when the change began.
    const int t = G_Now - 17;
    if (a == 1 && before < 1 && reachedTop < 0) reachedTop = t;
    if (a < 1 && before == 1 && reachedTop >= 0 && leftTop < 0) leftTop = t;
    if (a == 0 && before > 0 && leftTop >= 0 && reachedBottom < 0) reachedBottom = t;
    if (a > 0 && before == 0 && reachedBottom >= 0) leftBottom = t;
    EXPECT_GE(a, 0.0f);
    EXPECT_LE(a, 1.0f);
  }
  ASSERT_GE(leftBottom, 0);
  // Each end is held for more than 200 ms, with up to three frames of slack.
  EXPECT_GT(leftTop - reachedTop, 200);
  EXPECT_LE(leftTop - reachedTop, 200 + 3 * 17);
  EXPECT_GT(leftBottom - reachedBottom, 200);
  EXPECT_LE(leftBottom - reachedBottom, 200 + 3 * 17);
  // Hovering drives it to 1; after leaving the pulse goes on from there.
  Move(140, 115);
  Frames(12);
  EXPECT_FLOAT_EQ(button->OverAlpha, 1.0f);
  Move(400, 400);
  float lowest = 1;
  for (int i = 0; i < 40; ++i) {
    Frames();
    lowest = std::min(lowest, button->OverAlpha);
  }
  // After hovering ends at 1, the pulse carries on down and reaches 0 within 40 frames.
  EXPECT_FLOAT_EQ(lowest, 0.0f);
}

TEST_F(ButtonTest, SetAnimSizesToOneFrameAndSetHidedClearsHover) {
  auto b = CreateButton(10, 20, nullptr, "OK", 1, screen);
  EXPECT_EQ(b->_width, 0);
  // A button made without a picture has width 0. A three-frame picture sizes it to a single 120x40
  // frame and keeps its position.
  b->SetAnim(Img(120, 40, 3));
  EXPECT_EQ(b->_x, 10);
  EXPECT_EQ(b->_y, 20);
  EXPECT_EQ(b->_width, 120);
  EXPECT_EQ(b->_height, 40);
  b->OverAlpha = 0.6f;
  b->IsOver = 1;
  // Hiding also drops the hover state and disables it.
  b->SetHided(1);
  EXPECT_EQ(b->OverAlpha, 0);
  EXPECT_EQ(b->IsOver, 0);
  EXPECT_EQ(b->Enable, 0);
  EXPECT_EQ(b->Visible, 0);
}

TEST_F(GuiTest, DialogButtonCutsCapsAndRoundsItsWidth) {
  auto screen = std::make_shared<TRecorder>();
  // The 60 px picture is cut into 3 frames with a 20 px cap, and the requested 107 px width comes
  // out as 100, a multiple of 20.
  auto b = CreateDialogButton(3, Img(60, 24), screen, 5, 5, 107);
  ASSERT_NE(b->Image, nullptr);
  EXPECT_EQ(b->Image->Frames(), 3);
  EXPECT_EQ(b->CapWidth(), 20);
  EXPECT_EQ(b->_width, 100);
  EXPECT_EQ(b->_height, 24);
  EXPECT_EQ(b->TranslateX, 1);
  // A picture too narrow to cut leaves no frames and any width.
  auto thin = CreateDialogButton(4, Img(2, 24), screen, 0, 0, 33);
  EXPECT_EQ(thin->Image, nullptr);
  EXPECT_EQ(thin->_width, 33);
  G_WidgetManager.AddWidget(b);
  // The point (50, 15) lies inside the button, which starts at (5, 5) and is 100x24.
  ClickAt(50, 15);
  EXPECT_EQ(screen->events, std::vector<std::string>{"DePress 3"});
}

TEST_F(GuiTest, CheckboxTogglesOncePerClick) {
  auto screen = std::make_shared<TRecorder>();
  auto box = CreateCheckbox(Img(24, 24), Img(24, 24), 0, 50, 50, 4, screen);
  G_WidgetManager.AddWidget(box);
  EXPECT_EQ(box->_width, 24);
  // Held for many frames: still one toggle.
  Move(60, 60);
  Frames();
  Down();
  // The box toggles once for the whole hold, however many frames the press lasts.
  Frames(10);
  Up();
  Frames(3);
  EXPECT_EQ(box->Checked, 1);
  ClickAt(60, 60);
  EXPECT_EQ(box->Checked, 0);
  // Each toggle reports "Check <id> <new state>" and plays no sound.
  EXPECT_EQ(screen->events, (std::vector<std::string>{"Check 4 1", "Check 4 0"}));
  EXPECT_TRUE(sounds.empty());
  // Ignored: the right button, a release off the box, a locked box.
  ClickAt(60, 60, 2);
  Move(60, 60);
  Frames();
  Down();
  Frames();
  Move(200, 200);
  Frames();
  Up();
  Frames();
  box->Locked = 1;
  ClickAt(60, 60);
  EXPECT_EQ(box->Checked, 0);
  // None of the three ignored attempts above added an event.
  EXPECT_EQ(screen->events.size(), 2u);
}

TEST_F(GuiTest, SliderDragReportsValuesInRangeClampedAtBothEnds) {
  auto screen = std::make_shared<TRecorder>();
  // Track 200 wide, marker 20 wide: Offset_x = 10.
  auto s = CreateScrollBarH(Img(200, 12), Img(200, 12), Img(20, 20), Img(20, 20), 30, 6, screen);
  EXPECT_EQ(s->Height, 30);
  s->SetPosition(100, 50);
  // SetPosition moves the control left by Offset_x, 100 to 90, and the width grows by the same 10
  // px, 200 to 210.
  EXPECT_EQ(s->_x, 90);
  EXPECT_EQ(s->_width, 210);
  G_WidgetManager.AddWidget(s);
  Move(150, 65);
  Frames();
  Down();
  Frames();
  // e = mouse x - 90, clamped to [5, 205]; value = (e - 5) / 200.
  struct Step {
    float mouseX, value;
  } steps[] = {{195, 0.5f}, {95, 0.0f}, {20, 0.0f}, {295, 1.0f}, {700, 1.0f}, {145, 0.25f}};
  // For example, x 195 gives e = 105 and (105 - 5) / 200 = 0.5. x 20 gives e = -70, clamped to 5,
  // which is 0. x 700 clamps to 205, which is 1.
  for (const auto& st : steps) {
    // Dragging keeps going far off the control, since the press began on it.
    Move(st.mouseX, 300);  // far below the control: dragging goes on
    Frames();
    EXPECT_NEAR(s->Value, st.value, 1e-5) << st.mouseX;
    ASSERT_FALSE(screen->values.empty());
    EXPECT_NEAR(screen->values.back(), st.value, 1e-5);
  }
  for (float v : screen->values) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
  Up();
  Frames();
  const size_t n = screen->values.size();
  Move(250, 65);
  Frames(3);
  EXPECT_EQ(screen->values.size(), n);  // released: no more changes
  EXPECT_EQ(s->IsDown, 0);
  // Locked: dragging changes nothing.
  s->Locked = 1;
  Down();
  Frames();
  Move(120, 65);
  Frames();
  EXPECT_EQ(screen->values.size(), n);
}

TEST_F(GuiTest, SliderWithoutTrackPictureKeepsItsValue) {
  // With no pictures and no listener, a click must leave the value untouched.
  auto s = CreateScrollBarH(nullptr, nullptr, nullptr, nullptr, 30, 1, nullptr);
  s->Resize(0, 0, 100, 30);
  s->Value = 0.3f;
  G_WidgetManager.AddWidget(s);
  ClickAt(50, 15);
  EXPECT_FLOAT_EQ(s->Value, 0.3f);
}

TEST_F(GuiTest, ListboxSelectsAndScrolls) {
  auto list = std::make_shared<TListbox>();
  list->Font = std::make_shared<TFixedFont>();  // rows 16 px high
  list->Resize(100, 100, 200, 64);              // four rows visible
  G_WidgetManager.AddWidget(list);
  EXPECT_EQ(list->GetSelected(), "");
  for (const char* s : {"Ann", "Bob", "Cid", "Dee", "Eve", "Fay", "Gus"}) list->List.push_back(s);
  EXPECT_EQ(list->GetSelected(), "Ann");
  // The y point 137 falls in the third 16 px row, and Selected reads 3, so Selected counts from 1.
  // Get answers "" outside 1..7.
  ClickAt(150, 100 + 16 * 2 + 5);
  EXPECT_EQ(list->Selected, 3);
  EXPECT_EQ(list->GetSelected(), "Cid");
  EXPECT_EQ(list->Get(0), "");
  EXPECT_EQ(list->Get(8), "");
  // Scroll down by the wheel over the list, then pick the shown third row.
  Move(150, 110);
  // Two wheel steps down move TopRow from 1 to 3, one row per step. The third shown row is then
  // the fifth item, "Eve".
  InjectMouseWheel(-2);
  Frames();
  EXPECT_EQ(list->TopRow, 3);
  ClickAt(150, 100 + 16 * 2 + 5);
  EXPECT_EQ(list->GetSelected(), "Eve");
  // Scrolling stops at both ends.
  list->Scroll(10);
  // With 7 items and 4 rows showing, TopRow stops at 4, that is 7 - 4 + 1. ScrollTo is clamped the
  // same way.
  EXPECT_EQ(list->TopRow, 4);
  list->Scroll(-10);
  EXPECT_EQ(list->TopRow, 1);
  list->ScrollTo(7);
  EXPECT_EQ(list->TopRow, 4);
  // A press below the last row leaves the selection.
  auto shortList = std::make_shared<TListbox>();
  shortList->Font = list->Font;
  shortList->Resize(400, 100, 200, 200);
  shortList->List = {"x", "y"};
  shortList->Selected = 2;
  G_WidgetManager.AddWidget(shortList);
  // y 180 is the sixth row slot and the list holds only two items, so the press is ignored.
  ClickAt(450, 100 + 16 * 5);
  EXPECT_EQ(shortList->Selected, 2);
  // Removal from the manager clears the rows.
  G_WidgetManager.RemoveWidget(shortList);
  EXPECT_TRUE(shortList->List.empty());
}

TEST(ProgressBar, StateIsCappedAt100) {
  TProgressBar bar;
  bar.Resize(0, 0, 200, 20);
  // 150 is capped to 100 percent: State is the fraction 1 and the bar fills all 200 px. Then 25
  // gives 50 px.
  bar.SetState(150);
  EXPECT_FLOAT_EQ(bar.Progress, 100);
  EXPECT_FLOAT_EQ(bar.State, 1);
  EXPECT_FLOAT_EQ(bar.CurWidth, 200);
  bar.SetState(25);
  EXPECT_FLOAT_EQ(bar.CurWidth, 50);
  TSimpleProgressBar v;
  // In vertical mode the height follows the state (40 gives 40 of 100) and the width stays 20.
  v.VerticalMode = 1;
  v.Resize(0, 0, 20, 100);
  v.SetState(150);
  EXPECT_FLOAT_EQ(v.CurHeight, 100);
  v.SetState(40);
  EXPECT_FLOAT_EQ(v.CurHeight, 40);
  EXPECT_FLOAT_EQ(v.CurWidth, 20);
}

TEST_F(GuiTest, HyperLinkClicksLikeAButton) {
  auto screen = std::make_shared<TRecorder>();
  auto link = CreateHyperLink("Credits", std::make_shared<TFixedFont>(), 11, screen);
  link->Resize(100, 100, 120, 20);
  G_WidgetManager.AddWidget(link);
  ClickAt(150, 110);
  EXPECT_EQ(screen->events, std::vector<std::string>{"DePress 11"});
  // Pressed, dragged off and released: no click, and the next press sounds again.
  Move(150, 110);
  Frames();
  Down();
  Frames();
  Move(400, 400);
  Frames();
  Up();
  Frames();
  EXPECT_EQ(screen->events.size(), 1u);
  EXPECT_EQ(link->IsDown, 0);
  ClickAt(150, 110);
  EXPECT_EQ(screen->events.size(), 2u);
  // Three sounds: the first click, the press that was dragged off, and the last click.
  EXPECT_EQ(sounds.size(), 3u);
}

TEST_F(GuiTest, MessageLabelDriftsAndGoesAwayAfterItsLifetime) {
  // The label is centred on (400, 300): 400 - 200/2 = 300 and 300 - 40/2 = 280. It drifts -1.5 px
  // a frame, so after 10 frames _y is 280 - 15 = 265.
  auto label = CreateMessageLabel("Bonus!", 400, 300, 200, 40, std::make_shared<TFixedFont>(), -1.5f, 10);
  EXPECT_FLOAT_EQ(label->_x, 300);
  EXPECT_FLOAT_EQ(label->_y, 280);
  EXPECT_EQ(label->Height, 20);
  G_WidgetManager.AddWidget(label);
  Frames(10);
  EXPECT_FLOAT_EQ(label->_y, 265);
  G_WidgetManager.Draw();
  EXPECT_TRUE(G_WidgetManager.Contains(label.get()));  // 10 is not past 10
  Frames();
  G_WidgetManager.Draw();
  // After the eleventh frame, Draw removes the expired label from the manager.
  EXPECT_FALSE(G_WidgetManager.Contains(label.get()));
}
