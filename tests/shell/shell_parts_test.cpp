// The smaller pieces of the shell: display modes, the command line and
// scripts, the mouse, the slide animator and wrapped text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/bm_font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "shell/accel_object.h"
#include "shell/app.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/simple_font.h"
#include "shell/text_layout.h"
#include "shell/text_wrap.h"
#include "shell/widget_updater.h"

namespace velmora {
namespace {

// Each row gives a desktop size and a fullscreen flag, then the expected screen size, virtual
// width and canvas offset. The virtual height is 600 in every row, so a wide virtual width is 600
// times the aspect ratio. For 1680x1050 that is 600 * 1.6 = 960, with offset (960 - 800) / 2 = 80.
// For 1920x1080 it is 1066, with offset (1066 - 800) / 2 = 133.
TEST(DisplayMode, Table) {
  struct Case {
    int w, h;
    bool fullscreen;
    int screenW, screenH, virtualW, offset;
  };
  std::vector<Case> cases = {
      {1024, 768, true, 800, 600, 800, 0},     // 4:3
      {1280, 1024, true, 800, 600, 800, 0},    // 1.25 counts as 4:3
      {1680, 1050, true, 1280, 800, 960, 80},  // 16:10 keeps the proportions
      {1920, 1080, true, 1280, 720, 1066, 133},
      {1920, 1080, false, 800, 600, 800, 0},  // windowed is never wide
      {2560, 1080, true, 800, 600, 800, 0},   // unknown aspect: 4:3
      {0, 0, true, 800, 600, 800, 0},         // nonsense desktop
  };
  for (const Case& c : cases) {
    // Globals are reset before every row so that a wide mode from the previous row cannot leak
    // into the next row's expectations.
    ResetShellGlobals();
    ComputeDisplayMode(c.w, c.h, c.fullscreen);
    EXPECT_EQ(G_ScreenWidth, c.screenW) << c.w << "x" << c.h;
    EXPECT_EQ(G_ScreenHeight, c.screenH) << c.w << "x" << c.h;
    EXPECT_EQ(G_VirtualWidth, c.virtualW) << c.w << "x" << c.h;
    EXPECT_EQ(G_CanvasOffsetX, c.offset) << c.w << "x" << c.h;
    EXPECT_EQ(G_VirtualHeight, 600);
    // The centre follows the virtual width, so it is 400 in the 4:3 rows and 480 in the 16:10 row.
    EXPECT_EQ(G_VirtualCentreX, c.virtualW / 2);
  }
  // Reset again so that later tests start from the default display mode.
  ResetShellGlobals();
}

TEST(CommandLine, OptionsAreTakenOutBeforeTheWords) {
  TAppOptions o;
  std::string err;
  // Options are taken out wherever they appear. --headless takes no value, so the 5 after it stays
  // a word. --seed, --desktop, --bot, --user-dir and --audio-out each consume the next argument,
  // and --frames uses the name=value form.
  ASSERT_TRUE(ParseCommandLine({"debug", "--headless", "5", "--seed", "42", "--desktop", "1280x800", "--frames=9",
                                "--bot", "win", "--user-dir", "/tmp/u", "--audio-out", "a.wav"},
                               o, err))
      << err;
  EXPECT_EQ(o.words, (std::vector<std::string>{"debug", "5"}));
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.hasSeed);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.desktopW, 1280);
  EXPECT_EQ(o.desktopH, 800);
  EXPECT_EQ(o.frames, 9);
  EXPECT_EQ(o.extra["bot"], "win");
  EXPECT_EQ(o.userDir, "/tmp/u");
  EXPECT_EQ(o.audioOut, "a.wav");

  // The same options object is reused. A leading --effects-demo sets the mode, and the plain word
  // after it becomes a mode argument rather than a word, while the later --headless is still read
  // as an option.
  ASSERT_TRUE(ParseCommandLine({"--effects-demo", "FX_FIRE", "--headless"}, o, err));
  EXPECT_EQ(o.mode, "effects-demo");
  EXPECT_EQ(o.modeArgs, (std::vector<std::string>{"FX_FIRE"}));
  EXPECT_TRUE(o.headless);

  // Each row must fail and leave a message: an unknown option, a missing or non-numeric value, a
  // zero --probe-every, a desktop size without its x, a desktop size with a zero side, and
  // --audio-out with nothing after it.
  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
           {"--nope"}, {"--seed"}, {"--seed", "x"}, {"--probe-every", "0"}, {"--desktop", "800"}, {"--desktop", "0x600"},
           {"--audio-out"}}) {
    EXPECT_FALSE(ParseCommandLine(bad, o, err)) << bad[0];
    EXPECT_FALSE(err.empty());
  }
}

TEST(Script, ParsesEveryCommandAndRejectsBadLines) {
  std::vector<TScriptEvent> ev;
  std::string err;
  // Comment and blank lines yield no events, so the thirteen lines give eleven events. Grab keeps
  // the rest of its line, spaces included, as its text.
  ASSERT_TRUE(ParseScript("# comment\n\nframe 3 move 10.5 20\nframe 1 click 1\nframe 3 key 123\n"
                          "frame 4 focus 0\nframe 5 minimise 1\nframe 6 grab out dir/a b.png\nframe 7 close\n"
                          "frame 2 down 2\nframe 2 up 2\nframe 8 wheel -2\nframe 9 sound SOUND_BT_CLICK\n",
                          ev, err))
      << err;
  ASSERT_EQ(ev.size(), 11u);
  EXPECT_EQ(ev[10].cmd, "sound");
  EXPECT_EQ(ev[10].text, "SOUND_BT_CLICK");
  // The sort by frame is stable. Frame 1 click comes first, the two frame 2 lines keep down before
  // up, and frame 3 move precedes frame 3 key. That puts grab at index 7 and the frame 9 sound
  // last, at index 10.
  EXPECT_EQ(ev[0].cmd, "click");  // sorted by frame
  EXPECT_EQ(ev[1].cmd, "down");   // same frame: script order kept
  EXPECT_EQ(ev[2].cmd, "up");
  EXPECT_EQ(ev[3].cmd, "move");
  EXPECT_FLOAT_EQ(ev[3].a, 10.5f);
  EXPECT_EQ(ev[7].text, "out dir/a b.png");

  struct Bad {
    const char* src;
    const char* msg;
  };
  for (const Bad& b : std::vector<Bad>{{"move 1 2", "line 1"},
                                       {"frame x move 1 2", "bad frame"},
                                       {"frame 1 move 1", "move x y"},
                                       {"frame 1 click 4", "button"},
                                       {"frame 1 key 0", "key code"},
                                       {"frame 1 focus 2", "0 or 1"},
                                       {"frame 1 close now", "close"},
                                       {"frame 1 sound", "line 1"},
                                       {"frame 1 sound A B", "sound SOUND_ID"},
                                       {"frame 1\n", "line 1"},
                                       {"frame 1 move 1 2\nframe 2 fly", "line 2"}}) {
    EXPECT_FALSE(ParseScript(b.src, ev, err)) << b.src;
    EXPECT_NE(err.find(b.msg), std::string::npos) << b.src << " -> " << err;
  }
}

class MouseTest : public ::testing::Test {
 protected:
  // An 8x8 image handed out for both known cursor names, so that tests can compare the mouse's
  // image against it by reference.
  TImageRef arrow = TImage::Create(8, 8);
  void SetUp() override {
    ResetInput();
    ResetShellGlobals();
    G_Mouse.Reset();
    // The hook captures this to return the fixture's image. Any other name comes back as an empty
    // picture.
    G_CursorLookupHook = [this](const std::string& name) {
      TCursorPicture p;
      if (name == "IMAGE_GUI_CURSOR_01" || name == "IMAGE_GUI_CURSOR_02") p.image = arrow;
      return p;
    };
  }
  void TearDown() override {
    // Cleared in teardown because the hook captures this fixture, which no longer exists after the
    // test.
    G_CursorLookupHook = nullptr;
    G_Mouse.Reset();
    ResetInput();
  }
};

TEST_F(MouseTest, InitSwitchesShapesAndKeepsTheSameId) {
  G_Mouse.Init(CURSOR_ARROW, "IMAGE_GUI_CURSOR_01", 1);
  EXPECT_EQ(G_Mouse.custom, 1);
  EXPECT_EQ(G_Mouse.image, arrow);
  G_Mouse.Init(CURSOR_HAND, "IMAGE_UNKNOWN", 1);  // same id: nothing changes
  EXPECT_EQ(G_Mouse.image, arrow);
  G_Mouse.Init(CURSOR_NO, "IMAGE_GUI_CURSOR_03", 0);  // no picture: the system cursor
  EXPECT_EQ(G_Mouse.custom, 0);
  G_Mouse.SystemInit();  // pins the system cursor: pictures are not used
  G_Mouse.Init(CURSOR_HAND, "IMAGE_GUI_CURSOR_02", 2);
  EXPECT_EQ(G_Mouse.custom, 0);
  // ID still follows the call while the system cursor is pinned; only the picture is refused.
  EXPECT_EQ(G_Mouse.ID, 2);
  G_Mouse.CustomInit();
  EXPECT_EQ(G_Mouse.custom, 1);
  EXPECT_EQ(G_Mouse.system, 0);
}

TEST_F(MouseTest, ImageCursorMovesBySensitivityAndDt) {
  G_Mouse.Init(CURSOR_ARROW, "IMAGE_GUI_CURSOR_01", 1);
  G_Mouse.Move(100, 100);
  G_Mouse.SetSens(1.5f);
  InjectMouseMove(G_VirtualCentreX + 10.0f, float(G_VirtualCentreY));
  // With sensitivity 1.5, the 10-pixel pointer offset from the centre becomes dx = 15. The cursor
  // then moves dx times dt, 15 * 1.09 = 16.35, from x = 100.
  G_Mouse.Update(1.09f);
  EXPECT_NEAR(G_Mouse.x, 100 + 16.35f, 1e-3);
  EXPECT_NEAR(G_Mouse.dx, 15, 1e-4);
  EXPECT_NEAR(MouseX(), G_VirtualCentreX, 1e-3) << "the real pointer goes back to the centre";
  // Pushed far past the edge, the cursor stays inside the screen.
  InjectMouseMove(G_VirtualCentreX + 5000.0f, float(G_VirtualCentreY));
  G_Mouse.Update(1);
  // The 5000-pixel push is clamped to the virtual width, the right edge of the screen.
  EXPECT_FLOAT_EQ(G_Mouse.x, float(G_VirtualWidth));
}

TEST_F(MouseTest, ButtonLatchesAndHiding) {
  InjectMouseButton(1, true);
  G_Mouse.Update(1);
  // A press sets both the held state and the hit.
  EXPECT_EQ(G_Mouse.Bt1Down, 1);
  EXPECT_EQ(G_Mouse.Bt1Hit, 1);
  InjectMouseButton(1, false);
  G_Mouse.Update(1);
  // A second update with the button up clears the hit but keeps the release latched.
  G_Mouse.Update(1);
  EXPECT_EQ(G_Mouse.Bt1Down, 0);
  EXPECT_EQ(G_Mouse.Bt1Up, 1) << "the release stays until taken";
  EXPECT_EQ(G_Mouse.Bt1Hit, 0);
  G_Mouse.Flush();
  EXPECT_EQ(G_Mouse.Bt1Up, 0);

  G_Mouse.Hide();
  G_Mouse.Hide();
  G_Mouse.Show();
  EXPECT_EQ(G_Mouse.hided, 0) << "no counting";
}

TEST(WidgetUpdater, SlidesInBouncesAndSlidesOut) {
  ResetShellGlobals();
  TWidget w;
  w.Resize(0, 100, 300, 200);
  auto u = TWidgetUpdater::Create(&w, 0);
  u->Init(1, 0, 0.5f, 0.5f);
  EXPECT_EQ(u->pos0, 250);  // 400 - 300 / 2
  // The hidden position is one full widget width off the left edge, so the slide starts out of
  // sight.
  EXPECT_EQ(u->pos1, -300);
  // The widget is placed at the hidden position by hand before the show starts.
  w._x = u->pos1;
  u->StartShow(40, 1.5f, 0.05f);
  EXPECT_TRUE(u->IsShowing());
  float maxX = -1e9f;
  int arrived = -1;
  // All 400 frames run regardless, tracking the largest x and the first frame the accelerator
  // reports stopped, so both the overshoot and the final resting place can be checked.
  for (int i = 0; i < 400; ++i) {
    u->Update(1);
    maxX = std::max(maxX, w._x);
    if (arrived < 0 && u->Accel->Stopped) arrived = i;
  }
  EXPECT_GE(arrived, 0);
  EXPECT_GT(maxX, 250 + 20) << "the bounce overshoots";
  EXPECT_FLOAT_EQ(w._x, 250) << "and settles on the shown position";

  u->StartHiding();
  int frames = 0;
  // Bounded at 1000 frames so that an updater that never dies fails the test instead of hanging
  // it.
  while (!u->IsDeath() && frames < 1000) {
    u->Update(1);
    ++frames;
  }
  EXPECT_TRUE(u->IsDeath());
  EXPECT_FLOAT_EQ(w._x, -300);
}

TEST(AccelObject, SpeedGrowsEveryUpdate) {
  TAccelObject a;
  a.Target = 100;
  float v = 0;
  // With target 100, the first update moves v by 5.2 and the second by 5.4, so the step grows.
  // After 22 updates v is expected exactly on the target rather than past it.
  a.Update(1, v, 1);
  EXPECT_FLOAT_EQ(v, 5.2f);
  a.Update(1, v, 1);
  EXPECT_FLOAT_EQ(v, 5.2f + 5.4f);
  for (int i = 0; i < 20; ++i) a.Update(1, v, 1);
  EXPECT_FLOAT_EQ(v, 100);
  EXPECT_EQ(a.Stopped, 1);
  EXPECT_EQ(a.IsDeath(), 1);  // no bounce: done
}

TEST(TextWrap, BreaksAndMeasures) {
  SetBMFont(nullptr);  // the built-in font: 12 px per character, 18 px lines
  SetImageFont(nullptr);
  struct Case {
    const char* text;
    float width;
    int height;
  };
  std::vector<Case> cases = {
      {"short", 200, 18},
      {"one two three four", 200, 18},       // 19 chars with the added space: 228 >= 200 wraps once
      {"one two three four", 300, 18},
      {"one two three four", 100, 36 + 18},  // "one two " 96, "three " 72 -> 3 lines
      {"first\\nsecond", 500, 36},           // backslash + n breaks
      {"unbreakablewordthatislong", 60, 18},  // a long word stays whole
      {"a unbreakablewordthatislong b", 60, 54},
  };
  // Row 1 is set to two lines here, matching its own arithmetic: 19 characters at 12 px is 228,
  // past the 200 width.
  cases[1].height = 36;
  for (const Case& c : cases)
    EXPECT_EQ(DrawTextWrapped(0, 0, c.text, c.width, 0, 0), c.height) << c.text << " in " << c.width;
}

TEST(SimpleFont, DescendersReachBelowTheBaselineAndOthersDoNot) {
  auto below = [](unsigned char c) {
    int bits = 0;
    // The column bits are ORed across all five columns, so a descender in any column counts.
    for (int col = 0; col < 5; ++col) bits |= SimpleGlyphColumn(c, col);
    return (bits & 0x180) != 0;  // rows 7 and 8
  };
  for (unsigned char c : std::string("gjpqy")) EXPECT_TRUE(below(c)) << c;
  for (unsigned char c : std::string("abcxzAPQY09")) EXPECT_FALSE(below(c)) << c;
  // Nine rows fit in the font's line height.
  EXPECT_GE(DefaultShellFont()->StringHeight("g"), 9 * 2.0f);
}

TEST(TextWrap, AControlsOwnFontWinsOverTheLastBitmapFont) {
  auto other = std::make_shared<TBMFont>();
  SetBMFont(other);                    // some text drawn earlier in another face
  SetImageFont(DefaultShellFont());    // the control's own font
  EXPECT_EQ(CurrentTextFont(), DefaultShellFont());
  SetImageFont(nullptr);               // nothing chosen: the last bitmap font
  EXPECT_EQ(CurrentTextFont(), other);
  SetBMFont(nullptr);
  SetImageFont(nullptr);
  // With neither font set, the default shell font is used.
  EXPECT_EQ(CurrentTextFont(), DefaultShellFont());
}

TEST(TextWrap, CentredAndRightAlignedLinesIgnoreTheirClosingSpace) {
  // Per-character widths are 10 for a and b, 6 for the space, and zero for anything else.
  float cw[256] = {};
  cw[(unsigned char)'a'] = 10;
  cw[(unsigned char)'b'] = 10;
  cw[(unsigned char)' '] = 6;
  std::string t = PrepareWrapText("ab ab ab");  // the closing space is added
  // "ab ab" would be 20 + 6 + 20 = 46, which is over 40, so each word takes its own line.
  WrapPreparedText(t, 40, cw);                   // "ab" / "ab" / "ab "
  struct Case {
    int align;
    float firstX, lastX;  // x of the first glyph of the first and of the last line
  } cases[] = {{0, 100, 100}, {1, 90, 90}, {2, 80, 80}};
  for (const Case& c : cases) {
    std::vector<TGlyphPlace> g;
    ASSERT_EQ(PlaceWrappedText(t, 100, 0, c.align, 18, cw, &g), 3);
    EXPECT_EQ(g.front().x, c.firstX) << "align " << c.align;
    auto last = std::find_if(g.begin(), g.end(), [](const TGlyphPlace& p) { return p.line == 2; });
    ASSERT_NE(last, g.end());
    EXPECT_EQ(last->x, c.lastX) << "align " << c.align;
  }
}

}  // namespace
}  // namespace velmora
