// Dialog life cycle, message boxes and name boxes under the widget manager.
#include <algorithm>
#include <memory>

#include "gui/dialog.h"
#include "gui/gui_hooks.h"
#include "gui/input_box.h"
#include "gui/message_box.h"
#include "gui_fixture.h"
#include "shell/frame.h"

using namespace velmora;

namespace {

// A screen that counts its updates and draws and records presses on it.
class TCountingScreen : public TRecorder {
 public:
  // Counters that the tests read to show that the screen under a modal box is still drawn but gets
  // no updates and no presses.
  int updates = 0, draws = 0, downs = 0;
  void Update(float) override { ++updates; }
  void Draw() override { ++draws; }
  void MouseDown(int) override { ++downs; }
};

class DialogTest : public GuiTest {
 protected:
  std::shared_ptr<TCountingScreen> screen;
  void SetUp() override {
    GuiTest::SetUp();
    // SetUp is also called at the start of each pass of the looping tests, so every case gets a
    // fresh 800 x 600 counting screen to act as the dialogs' listener.
    ResetShellGlobals();
    ResetGuiHooks();
    screen = std::make_shared<TCountingScreen>();
    screen->Resize(0, 0, 800, 600);
    G_WidgetManager.AddWidget(screen);
  }
  void TearDown() override {
    ResetGuiHooks();
    GuiTest::TearDown();
  }
  // The press and the release are both injected before any frame runs, so a single Frames call
  // sees the whole tap.
  static void Tap(int vk) {
    InjectKey(vk, true);
    InjectKey(vk, false);
  }
  // Runs frames until the dialog has arrived (and its bounce began).
  void Settle(const TDialogStatic& d) {
    // Stops after 300 frames so a dialog that never arrives fails the test instead of hanging it.
    for (int i = 0; i < 300 && !d.Settled(); ++i) Frames();
    ASSERT_TRUE(d.Settled());
  }
  // Runs frames until the dialog has left the manager; returns the count.
  int RunUntilGone(const TWidgetRef& d) {
    int n = 0;
    // The 600-frame cap keeps a dialog that never leaves from hanging the test; callers then check
    // InList to confirm it is gone.
    while (G_WidgetManager.Contains(d.get()) && n < 600) {
      Frames();
      ++n;
    }
    return n;
  }
  // A null reference counts as not listed.
  static bool InList(const TWidgetRef& w) { return w && G_WidgetManager.Contains(w.get()); }
};

}  // namespace

TEST_F(DialogTest, MessageBoxSlidesInBouncesSlidesOutAndAnswersOnce) {
  // Across these tests, the reported answer fits id × (15000 + n), where n is 0 for a single
  // button and 1 or 2 for the first or second of two; here the second button gives 2 × 15002 =
  // 30004.
  auto box = ShowMessageBox(2, screen, "Leave the game?", 2, "IMAGE_GUI_BT_YES", "IMAGE_GUI_BT_NO", 0);
  // The box starts one full height above the screen and comes to rest vertically centred.
  const float target = (float)(G_VirtualCentreY - box->_height / 2);
  EXPECT_FLOAT_EQ(box->_y, (float)-box->_height);
  EXPECT_FLOAT_EQ(box->_x, (float)(G_VirtualCentreX - box->_width / 2));
  // fade_state is 1 while the box is showing and 2 once a button has been pressed.
  EXPECT_EQ(box->fade_state, 1);
  ASSERT_TRUE(InList(box->Button_1));
  ASSERT_TRUE(InList(box->Button_2));
  // Sliding in: y only grows until the target; then it swings about it.
  float prev = box->_y, lo = 1e9f, hi = -1e9f;
  bool arrived = false;
  for (int i = 0; i < 400; ++i) {
    Frames();
    // Until the box has settled, its y may only grow; after that, the lowest and highest y are
    // recorded to prove the bounce.
    if (!arrived) {
      EXPECT_GE(box->_y, prev);
      arrived = box->Settled();
    } else {
      lo = std::min(lo, box->_y);
      hi = std::max(hi, box->_y);
    }
    prev = box->_y;
    // The buttons follow the panel: first ends on the centre line, second 4 px right.
    EXPECT_FLOAT_EQ(box->Button_1->_y, box->_y + 170);
    // The values are truncated to int so fractional panel positions still compare equal.
    EXPECT_EQ((int)(box->Button_1->_x + box->Button_1->_width), (int)(box->_x + box->_width / 2));
    EXPECT_EQ((int)box->Button_2->_x, (int)(box->_x + box->_width / 2 + 4));
  }
  ASSERT_TRUE(arrived);
  // The bounce must overshoot the target by more than 1 px each way and still end exactly on it
  // within the 400 frames.
  EXPECT_LT(lo, target - 1);  // the bounce went both ways
  EXPECT_GT(hi, target + 1);
  EXPECT_FLOAT_EQ(box->_y, target);
  // An alpha above 0.5 shows that the manager is darkening the screen behind the box.
  EXPECT_GT(G_WidgetManager.fade_alpha, 0.5f);
  // Click the second button: nothing is reported until the slide-out ends.
  ClickAt(box->Button_2->_x + 10, box->Button_2->_y + 10);
  EXPECT_EQ(box->PressedID, TMessageBox::Button_2_ID);
  EXPECT_EQ(box->fade_state, 2);
  EXPECT_TRUE(screen->events.empty());
  const float y0 = box->_y;
  Frames(3);
  EXPECT_LT(box->_y, y0);  // going up
  RunUntilGone(box);
  EXPECT_FALSE(InList(box));
  EXPECT_FALSE(InList(box->Button_1));
  EXPECT_FALSE(InList(box->Button_2));
  EXPECT_EQ(screen->events, std::vector<std::string>{"DePress 30004"});
  EXPECT_EQ(box->mResult, 30004);
  Frames(5);
  EXPECT_EQ(screen->events.size(), 1u);
}

TEST_F(DialogTest, MessageBoxKeysCountOnlyOnceSettled) {
  struct Case {
    int id, buttons, key, expected;
  } cases[] = {
      {1, 2, KEY_ENTER, 15001}, {1, 2, KEY_ESCAPE, 15002}, {2, 2, KEY_ENTER, 30002},
      {2, 2, KEY_ESCAPE, 30004}, {3, 1, KEY_ENTER, 45000},
  };
  for (const auto& c : cases) {
    SetUp();
    auto box = ShowMessageBox(c.id, screen, "Sure?", c.buttons, "IMAGE_GUI_BT_YES", "IMAGE_GUI_BT_NO", 0);
    // Keys while it slides in are used up, not taken as an answer.
    Frames(2);
    Tap(KEY_ENTER);
    Tap(KEY_ESCAPE);
    Frames();
    EXPECT_EQ(box->PressedID, 0);
    Settle(*box);
    Frames(3);
    EXPECT_EQ(box->PressedID, 0);
    Tap(c.key);
    RunUntilGone(box);
    EXPECT_EQ(screen->events, std::vector<std::string>{"DePress " + std::to_string(c.expected)}) << c.id;
    TearDown();
  }
}

TEST_F(DialogTest, ScreenBelowAModalBoxGetsNoInputNoUpdateButDraws) {
  auto box = ShowMessageBox(1, screen, "Hi", 1, "IMAGE_GUI_BT_OK", "", 0);
  Settle(*box);
  const int updates = screen->updates;
  const int draws = screen->draws;
  // This click lands on the screen outside the box and must not reach it.
  ClickAt(50, 50);  // on the screen, outside the box
  Frames(10);
  // Frames only runs updates, so Draw is called directly to count a draw.
  G_WidgetManager.Draw();
  EXPECT_EQ(screen->updates, updates);
  EXPECT_EQ(screen->downs, 0);
  EXPECT_GT(screen->draws, draws);
  // Dragging the panel by its body moves it and its button.
  const float bx = box->_x;
  Move(box->_x + 20, box->_y + 20);
  Frames();
  Down();
  // The test waits out the bounce so the drag starts from rest: the pointer then moves 40 px right
  // and the box follows, to within 1 px.
  Frames(20);  // the bounce ends
  Move(box->_x + 60, box->_y + 40);
  Frames();
  Up();
  Frames();
  EXPECT_NEAR(box->_x, bx + 40, 1);
  EXPECT_FLOAT_EQ(box->Button_1->_y, box->_y + 170);
  ClickAt(box->Button_1->_x + 10, box->Button_1->_y + 10);
  RunUntilGone(box);
  EXPECT_EQ(screen->events, std::vector<std::string>{"DePress 15000"});
  Frames(2);
  // Once the box has gone, the screen is updated again.
  EXPECT_GT(screen->updates, updates);  // the screen runs again
}

TEST_F(DialogTest, SecondPressWhileHidingOverwritesTheAnswer) {
  auto box = ShowMessageBox(1, screen, "?", 2, "IMAGE_GUI_BT_YES", "IMAGE_GUI_BT_NO", 0);
  Settle(*box);
  // The first answer is overwritten by the second during the slide-out, so only 15002 is reported,
  // and only once.
  box->DePress(TMessageBox::Button_1_ID);
  Frames(2);
  box->DePress(TMessageBox::Button_2_ID);
  RunUntilGone(box);
  EXPECT_EQ(screen->events, std::vector<std::string>{"DePress 15002"});
}

// Any nonzero options value clears the owner's Fadeable when the box is shown. After the answer,
// the owner is taken out of the manager and the player-list hook runs once.
TEST_F(DialogTest, MessageBoxOptionsRemoveTheListener) {
  int lists = 0;
  G_OpenPlayerListHook = [&] { ++lists; };
  for (int options : {0, 1, 2}) {
    auto owner = std::make_shared<TRecorder>();
    owner->Fadeable = 1;
    G_WidgetManager.AddWidget(owner);
    auto box = ShowMessageBox(1, owner, "x", 1, "IMAGE_GUI_BT_OK", "", options);
    EXPECT_EQ(owner->Fadeable, options ? 0 : 1);
    Settle(*box);
    Tap(KEY_ENTER);
    RunUntilGone(box);
    EXPECT_EQ(owner->events, std::vector<std::string>{"DePress 15000"});
    EXPECT_EQ(InList(owner), options == 0) << options;
    EXPECT_EQ(lists, options >= 1 ? 1 : 0) << options;
    // The owner is removed so the next pass starts without it; with nonzero options it has already
    // left.
    G_WidgetManager.RemoveWidget(owner);
  }
}

TEST_F(DialogTest, TallMessageTextStartsHigher) {
  auto shortBox = ShowMessageBox(1, screen, "Short.", 1, "IMAGE_GUI_BT_OK", "", 0);
  EXPECT_EQ(shortBox->text_y, 95);
  std::string longText;
  // Forty repeats make a text tall enough to move the start from 95 up to 75.
  for (int i = 0; i < 40; ++i) longText += "many words here\\n";
  auto tall = ShowMessageBox(1, screen, longText, 1, "IMAGE_GUI_BT_OK", "", 0);
  EXPECT_EQ(tall->text_y, 75);
}

TEST_F(DialogTest, WaitForResultReturnsThePressedButton) {
  SetFixedFrameTime(true);
  auto box = ShowMessageBox(1, screen, "Wait", 2, "IMAGE_GUI_BT_YES", "IMAGE_GUI_BT_NO", 0);
  int frame = 0;
  // WaitForResult runs its own frame loop, so this frame-start hook scripts the input: a move at
  // frame 120, a press at 122 and a release at 124. That clicks the first button, giving 1 ×
  // 15001.
  G_FrameStartHook = [&] {
    ++frame;
    if (frame == 120) {
      InjectMouseMove(box->Button_1->_x + 8, box->Button_1->_y + 8);
    } else if (frame == 122) {
      InjectMouseButton(1, true);
    } else if (frame == 124) {
      InjectMouseButton(1, false);
    }
  };
  const int result = box->WaitForResult(1);
  // The hook and the fixed frame time are reset so that later tests run normally.
  G_FrameStartHook = nullptr;
  SetFixedFrameTime(false);
  EXPECT_EQ(result, 15001);
  EXPECT_FALSE(InList(box));
  // No update reached the screen during the wait, because the box stayed modal for every frame of
  // the loop.
  EXPECT_EQ(screen->updates, 0);  // the screen below never ran during the wait
}

// ---- name boxes --------------------------------------------------------------

TEST_F(DialogTest, InputBoxTakesTypedNameOrCancel) {
  // Pass 0 confirms with Enter and pass 1 cancels with Escape; each pass runs its own SetUp and
  // TearDown.
  for (int cancel = 0; cancel < 2; ++cancel) {
    SetUp();
    auto box = ShowInputBox(screen, 9);
    EXPECT_EQ(box->Fadeable, 1);
    // Letters typed during the slide-in are kept, unlike the Enter below, so B, O, B, 1 becomes
    // "bob1" in lower case.
    Tap('B');
    Frames();
    Tap('O');
    Frames();
    Tap(KEY_ENTER);  // still sliding: ignored
    Settle(*box);
    Tap('B');
    Frames();
    Tap('1');
    Frames();
    EXPECT_EQ(box->Name, "bob1");
    EXPECT_FLOAT_EQ(box->Button_OK->_y, box->_y + 127);
    EXPECT_FLOAT_EQ(box->BUTTON_CANCEL->_x, box->_x + 137);
    Tap(cancel ? KEY_ESCAPE : KEY_ENTER);
    Frames();
    // Typing X and Backspace after the answer changes nothing in the reported name.
    Tap('X');  // typing while it slides out changes nothing
    Tap(KEY_BACKSPACE);
    RunUntilGone(box);
    // A cancel reports an empty name with the box's id 9.
    EXPECT_EQ(screen->events, std::vector<std::string>{cancel ? "Input 9 ''" : "Input 9 'bob1'"});
    EXPECT_FALSE(InList(box->Button_OK));
    TearDown();
  }
}

// An empty name cannot be confirmed by Enter or by a direct DePress of OK, and neither can "con";
// adding an x makes "conx", which is accepted.
TEST_F(DialogTest, UnsafeOrEmptyNamesCannotBeConfirmed) {
  auto box = ShowInputBox(screen, 1);
  Settle(*box);
  Tap(KEY_ENTER);
  Frames(3);
  box->DePress(box->Button_OK_ID);
  Frames(3);
  EXPECT_EQ(box->PressedID, 0);
  for (int k : {'C', 'O', 'N'}) {
    Tap(k);
    Frames();
  }
  EXPECT_EQ(box->Name, "con");
  Tap(KEY_ENTER);
  Frames(3);
  EXPECT_EQ(box->PressedID, 0);
  Tap('X');
  Frames();
  Tap(KEY_ENTER);
  RunUntilGone(box);
  EXPECT_EQ(screen->events, std::vector<std::string>{"Input 1 'conx'"});
}

TEST_F(DialogTest, NewPlayerBoxCreatesTheProfile) {
  std::vector<std::string> created;
  int closed = 0;
  G_NewProfileHook = [&](const std::string& n) { created.push_back(n); };
  G_ProfileExistsHook = [](const std::string&) { return false; };
  G_NameBoxClosedHook = [&] { ++closed; };
  auto box = ShowNameInputBox(0);
  Settle(*box);
  ClickAt(box->Button_OK->_x + 8, box->Button_OK->_y + 8);  // empty: nothing
  Frames(3);
  EXPECT_EQ(box->PressedID, 0);
  EXPECT_FLOAT_EQ(box->Button_OK->_x, box->_x + 70);
  InjectKey(KEY_LSHIFT, true);
  // With Shift held, A stays upper case, so the profile is created as "Ann".
  Tap('A');
  Frames();
  InjectKey(KEY_LSHIFT, false);
  for (int k : {'N', 'N'}) {
    Tap(k);
    Frames();
  }
  Tap(KEY_ENTER);
  RunUntilGone(box);
  EXPECT_EQ(created, std::vector<std::string>{"Ann"});
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(InList(box->Button_OK));
}

// A taken name creates no profile. The name box closes once and a message box opens with GUI text
// 43 and options 1. Answering it calls the player-list hook.
TEST_F(DialogTest, TakenNameShowsTheMessageAndReopensThePlayerList) {
  std::vector<std::string> created;
  int closed = 0, lists = 0;
  G_NewProfileHook = [&](const std::string& n) { created.push_back(n); };
  G_ProfileExistsHook = [](const std::string& n) { return n == "bob"; };
  G_NameBoxClosedHook = [&] { ++closed; };
  G_OpenPlayerListHook = [&] { ++lists; };
  G_GuiTextHook = [](int n) { return n == 43 ? std::string("Taken!") : std::string(); };
  auto box = ShowNameInputBox(0);
  Settle(*box);
  for (int k : {'B', 'O', 'B'}) {
    Tap(k);
    Frames();
  }
  Tap(KEY_ENTER);
  RunUntilGone(box);
  EXPECT_TRUE(created.empty());
  EXPECT_EQ(closed, 1);
  // The message box is up now, reporting to the name box that has gone.
  std::shared_ptr<TMessageBox> msg;
  // The scan keeps the last message box found in the manager's list.
  for (auto it = G_WidgetManager.WidgetsList.begin(); it.Valid(); it.Next())
    if (auto m = std::dynamic_pointer_cast<TMessageBox>(it.Value())) msg = m;
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->Text, "Taken!");
  EXPECT_EQ(msg->options, 1);
  Settle(*msg);
  Tap(KEY_ENTER);
  RunUntilGone(msg);
  EXPECT_EQ(lists, 1);
  EXPECT_EQ(closed, 1);  // the second removal of the name box does nothing
  EXPECT_TRUE(created.empty());
  // Once both boxes are gone, no modal widget is left.
  EXPECT_EQ(G_WidgetManager.TopModalWidget, nullptr);
}

TEST_F(DialogTest, FramedWindowCarriesItsControlsAndSizesToItsText) {
  auto d = std::make_shared<TDialog>();
  d->SetImage(Img(60, 60));
  d->mContentInsets = TRect(10, 20, 10, 30);
  d->LINES_FONT = std::make_shared<TFixedFont>();
  d->HEADER_FONT = d->LINES_FONT;
  // With no text, only the insets make up the height (50); a header adds one 20 px line of the
  // fixed font.
  EXPECT_EQ(d->GetPreferredHeight(200), 50);
  d->mDialogHeader = "Title";
  EXPECT_EQ(d->GetPreferredHeight(200), 70);
  d->mDialogLines = "one two three four five six seven eight";  // 39 chars, 312 px: two lines in 176
  EXPECT_EQ(d->GetPreferredHeight(200), 70 + 40 + 10);
  d->Resize(0, 0, 200, 120);
  // 300 and 240 match (800 − 200) / 2 and (600 − 120) / 2.
  d->CenterToScreen();
  EXPECT_FLOAT_EQ(d->_x, 300);
  EXPECT_FLOAT_EQ(d->_y, 240);
  auto b = CreateButton(0, 0, Img(50, 20), "", 3, screen);
  // The child sits at offset (20, 80), so its x is 300 + 20 = 320.
  d->AddChild(b, 20, 80);
  G_WidgetManager.AddWidget(d);
  EXPECT_TRUE(InList(b));
  EXPECT_FLOAT_EQ(b->_x, 320);
  // Dragged by its body, the window takes the button along.
  Move(400, 250);
  Frames();
  Down();
  Frames();
  Move(350, 200);
  Frames();
  Up();
  Frames();
  EXPECT_FLOAT_EQ(d->_x, 250);
  EXPECT_FLOAT_EQ(d->_y, 190);
  // The child takes one more frame to follow: 250 + 20 = 270 and 190 + 80 = 270.
  Frames();
  EXPECT_FLOAT_EQ(b->_x, 270);
  EXPECT_FLOAT_EQ(b->_y, 270);
  // The point (280, 280) is inside the moved button, so the screen gets id 3.
  ClickAt(280, 280);
  EXPECT_EQ(screen->events, std::vector<std::string>{"DePress 3"});
  G_WidgetManager.RemoveWidget(d);
  // Removing the dialog also takes its child button out of the manager.
  EXPECT_FALSE(InList(b));
}
