// The widget manager: hit testing, pointer routing, modality, the veil,
// clipping and changes of the list while it is walked.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/widget.h"

namespace velmora {
namespace {

// A widget that records what the manager does to it.
class TProbeWidget : public TWidget {
 public:
  std::string name;
  int updates = 0, draws = 0, downs = 0, ups = 0, enters = 0, leaves = 0, clicks = 0;
  int added = 0, removed = 0;
  int vpx = 0, vpy = 0, vpw = 0, vph = 0;
  std::function<void()> onUpdate;

  TProbeWidget(std::string n, float x, float y, int w, int h) : name(std::move(n)) { Resize(x, y, w, h); }
  void Update(float) override {
    ++updates;
    if (onUpdate) onUpdate();
  }
  void Draw() override {
    ++draws;
    GetViewport(vpx, vpy, vpw, vph);
  }
  void MouseDown(int) override { ++downs; }
  void MouseUp(int) override {
    ++ups;
    if (IsOver) ++clicks;  // a release counts as a click only over the widget
  }
  void MouseEnter() override { ++enters; }
  void MouseLeave() override { ++leaves; }
  void AddedToManager() override { ++added; }
  void RemovedFromManager() override { ++removed; }
};
using TProbeRef = std::shared_ptr<TProbeWidget>;

class WidgetManagerTest : public ::testing::Test {
 public:
  void SetUp() override {
    G_WidgetManager.Reset();
    G_Mouse.Reset();
    ResetShellGlobals();
  }
  void TearDown() override { G_WidgetManager.Reset(); }

  TProbeRef Add(const std::string& n, float x, float y, int w, int h, int modal = 0) {
    auto p = std::make_shared<TProbeWidget>(n, x, y, w, h);
    p->Modal = modal;
    G_WidgetManager.AddWidget(p);
    return p;
  }
  // One frame of pointer state followed by a manager update.
  void Frame(float x, float y, int button) {
    G_Mouse.x = x;
    G_Mouse.y = y;
    for (int b = 1; b <= 3; ++b) G_Mouse.BtHeld[b] = b == button;
    G_WidgetManager.Update(1);
  }
  std::string At(int x, int y) {
    auto w = G_WidgetManager.WidgetAt(x, y);
    return w ? static_cast<TProbeWidget*>(w.get())->name : "none";
  }
};

TEST_F(WidgetManagerTest, HitTestTable) {
  struct Case {
    const char* what;
    std::function<void(WidgetManagerTest&)> build;
    int x, y;
    const char* expect;
  };
  std::vector<Case> cases = {
      {"inside", [](auto& t) { t.Add("a", 10, 10, 100, 50); }, 50, 30, "a"},
      {"left edge is outside", [](auto& t) { t.Add("a", 10, 10, 100, 50); }, 10, 30, "none"},
      {"top edge is outside", [](auto& t) { t.Add("a", 10, 10, 100, 50); }, 50, 10, "none"},
      {"right edge is outside", [](auto& t) { t.Add("a", 10, 10, 100, 50); }, 110, 30, "none"},
      {"bottom edge is outside", [](auto& t) { t.Add("a", 10, 10, 100, 50); }, 50, 60, "none"},
      {"one inside the corner", [](auto& t) { t.Add("a", 10, 10, 100, 50); }, 11, 11, "a"},
      {"equal areas: the lower wins",
       [](auto& t) {
         t.Add("low", 0, 0, 100, 100);
         t.Add("high", 50, 50, 100, 100);
       },
       75, 75, "low"},
      {"small button on a large panel wins",
       [](auto& t) {
         t.Add("button", 100, 100, 40, 20);
         t.Add("panel", 0, 0, 400, 300);
       },
       110, 110, "button"},
      {"not mouse-sensitive is skipped",
       [](auto& t) {
         t.Add("panel", 0, 0, 400, 300);
         t.Add("deco", 100, 100, 40, 20)->MouseSensetive = 0;
       },
       110, 110, "panel"},
      {"disabled is skipped",
       [](auto& t) {
         t.Add("panel", 0, 0, 400, 300);
         t.Add("off", 100, 100, 40, 20)->Enable = 0;
       },
       110, 110, "panel"},
      {"invisible still hits", [](auto& t) { t.Add("ghost", 0, 0, 40, 20)->Visible = 0; }, 5, 5, "ghost"},
      {"area of 4,000,000 never wins", [](auto& t) { t.Add("huge", -10, -10, 2000, 2000); }, 5, 5, "none"},
      {"modal cuts off what lies below",
       [](auto& t) {
         t.Add("screen", 0, 0, 800, 600);
         t.Add("dialog", 300, 200, 200, 100, 1);
       },
       10, 10, "none"},
      {"modal and above are candidates",
       [](auto& t) {
         t.Add("screen", 0, 0, 800, 600);
         t.Add("dialog", 300, 200, 200, 100, 1);
         t.Add("tip", 0, 0, 50, 50);
       },
       10, 10, "tip"},
  };
  for (auto& c : cases) {
    G_WidgetManager.Reset();
    c.build(*this);
    EXPECT_EQ(At(c.x, c.y), c.expect) << c.what;
  }
}

TEST_F(WidgetManagerTest, PressSlideOffAndReleaseTable) {
  auto button = Add("button", 100, 100, 100, 40);
  // Each row: pointer and button for one frame, then the totals expected.
  struct Row {
    float x, y;
    int button;
    int downs, ups, clicks;
  };
  std::vector<Row> rows = {
      {150, 120, 0, 0, 0, 0},  // hover
      {150, 120, 1, 1, 0, 0},  // press on it
      {150, 120, 1, 2, 0, 0},  // held: MouseDown every frame
      {300, 300, 1, 2, 0, 0},  // slid off: no MouseDown while away
      {150, 120, 1, 3, 0, 0},  // back over it while held
      {300, 300, 1, 3, 0, 0},  // off again
      {300, 300, 0, 3, 1, 0},  // released away: MouseUp, but no click
      {150, 120, 1, 4, 1, 0},  // a fresh press
      {150, 120, 0, 4, 2, 1},  // released over it: a click
  };
  int i = 0;
  for (const Row& r : rows) {
    Frame(r.x, r.y, r.button);
    EXPECT_EQ(button->downs, r.downs) << "row " << i;
    EXPECT_EQ(button->ups, r.ups) << "row " << i;
    EXPECT_EQ(button->clicks, r.clicks) << "row " << i;
    ++i;
  }
  EXPECT_EQ(G_WidgetManager.LastDownWidget, nullptr);
}

TEST_F(WidgetManagerTest, PressStartedElsewhereGivesNothing) {
  auto a = Add("a", 0, 0, 100, 100);
  auto b = Add("b", 200, 0, 100, 100);
  Frame(50, 50, 1);   // press on a
  Frame(250, 50, 1);  // drag onto b with the button held
  Frame(250, 50, 0);  // release on b
  EXPECT_EQ(b->downs, 0);
  EXPECT_EQ(b->ups, 0);
  EXPECT_EQ(a->ups, 1);
  EXPECT_EQ(a->clicks, 0);
}

TEST_F(WidgetManagerTest, PressOnBackgroundThenDragOntoButtonGivesNothing) {
  auto b = Add("b", 200, 0, 100, 100);
  Frame(50, 50, 1);   // press on the empty background
  Frame(250, 50, 1);  // drag onto b with the button held
  Frame(250, 50, 0);  // release on b
  EXPECT_EQ(b->downs, 0);
  EXPECT_EQ(b->ups, 0);
  EXPECT_EQ(b->clicks, 0);
  Frame(250, 50, 1);  // a fresh press on b still works
  Frame(250, 50, 0);
  EXPECT_EQ(b->clicks, 1);
}

TEST_F(WidgetManagerTest, EnterRepeatsWhileRestingAndLeaveOnExit) {
  auto a = Add("a", 0, 0, 100, 100);
  Frame(50, 50, 0);
  Frame(50, 50, 0);
  EXPECT_GE(a->enters, 2);  // MouseEnter repeats every frame while resting
  EXPECT_EQ(a->IsOver, 1);
  Frame(300, 300, 0);
  EXPECT_EQ(a->leaves, 1);
  EXPECT_EQ(a->IsOver, 0);
  EXPECT_EQ(G_WidgetManager.CurrentWidget, nullptr);
}

TEST_F(WidgetManagerTest, ModalFreezesWidgetsBelowButTheyStillDraw) {
  auto screen = Add("screen", 0, 0, 800, 600);
  auto dialog = Add("dialog", 300, 200, 200, 100, 1);
  Frame(10, 10, 1);
  Frame(10, 10, 0);
  EXPECT_EQ(screen->downs, 0);
  EXPECT_EQ(screen->updates, 0);
  EXPECT_EQ(dialog->updates, 2);
  G_WidgetManager.Draw();
  EXPECT_EQ(screen->draws, 1);
  EXPECT_EQ(dialog->draws, 1);
}

TEST_F(WidgetManagerTest, RemovingTopModalRestoresTheOneBelow) {
  Add("screen", 0, 0, 800, 600);
  auto first = Add("first", 100, 100, 300, 300, 1);
  auto second = Add("second", 200, 200, 100, 100, 1);
  EXPECT_EQ(G_WidgetManager.TopModalWidget, second);
  G_WidgetManager.RemoveWidget(second);
  EXPECT_EQ(G_WidgetManager.TopModalWidget, first);
  EXPECT_EQ(second->removed, 1);
  G_WidgetManager.RemoveWidget(first);
  EXPECT_EQ(G_WidgetManager.TopModalWidget, nullptr);
}

TEST_F(WidgetManagerTest, AddBeforeAndRemoveEdgeCases) {
  auto a = Add("a", 0, 0, 10, 10);
  auto stray = std::make_shared<TProbeWidget>("stray", 0, 0, 10, 10);
  auto w = std::make_shared<TProbeWidget>("w", 0, 0, 10, 10);
  G_WidgetManager.AddWidgetBefore(w, stray);  // reference not in the list: nothing
  EXPECT_EQ(G_WidgetManager.WidgetsList.Count(), 1u);
  EXPECT_EQ(w->added, 0);
  G_WidgetManager.AddWidgetBefore(w, a);
  EXPECT_EQ(G_WidgetManager.WidgetsList.First(), w);
  EXPECT_EQ(w->added, 1);
  G_WidgetManager.RemoveWidget(stray);  // not in the list: still told
  EXPECT_EQ(stray->removed, 1);
  G_WidgetManager.RemoveWidget(nullptr);
  EXPECT_EQ(G_WidgetManager.WidgetsList.Count(), 2u);
}

TEST_F(WidgetManagerTest, VeilGrowsToItsCapAndVanishesWithoutFadeable) {
  auto d = Add("dialog", 0, 0, 100, 100);
  d->Fadeable = 1;
  d->fade_state = 1;
  for (int i = 1; i <= 5; ++i) {
    G_WidgetManager.Update(1);
    EXPECT_NEAR(G_WidgetManager.fade_alpha, 0.05f * i, 1e-5) << i;
  }
  for (int i = 0; i < 20; ++i) G_WidgetManager.Update(1);
  EXPECT_FLOAT_EQ(G_WidgetManager.fade_alpha, 0.7f);
  d->fade_state = 2;
  G_WidgetManager.Update(1);
  EXPECT_NEAR(G_WidgetManager.fade_alpha, 0.65f, 1e-5);
  d->Enable = 0;  // no fadeable widget updated: gone at once
  G_WidgetManager.Update(1);
  EXPECT_EQ(G_WidgetManager.fade_alpha, 0.0f);
}

TEST_F(WidgetManagerTest, ClippingTable) {
  // A headless display of the 16:10 virtual size, so the viewports are real.
  SetHeadless(true);
  ASSERT_TRUE(Graphics(960, 600, 0, 0)) << GraphicsError();
  SetVirtualResolution(960, 600);
  G_CanvasOffsetX = 80;
  G_VirtualWidth = 960;
  struct Case {
    float x, y;
    int w, h;
    TClip clip;
    bool drawn;
    int vx, vy, vw, vh;
  };
  std::vector<Case> cases = {
      {10, 20, 100, 50, TClip::SCREEN, true, 10, 20, 100, 50},
      {-30, -10, 100, 50, TClip::SCREEN, true, 0, 0, 70, 40},     // cut at the left and top
      {900, 580, 100, 50, TClip::SCREEN, true, 900, 580, 60, 20},  // cut at the right and bottom
      {-200, 20, 100, 50, TClip::SCREEN, false, 0, 0, 0, 0},       // entirely off: not drawn
      {20, 700, 100, 50, TClip::SCREEN, false, 0, 0, 0, 0},        // below the screen: not drawn
      {40, 20, 100, 50, TClip::CANVAS, true, 80, 20, 60, 50},      // the 800-wide canvas starts at 80
      {860, 20, 100, 50, TClip::CANVAS, true, 860, 20, 20, 50},    // and ends at 880
      {-500, -500, 10, 10, TClip::NONE, true, -1, -1, -1, -1},   // TClip::NONE always draws
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    auto w = std::make_shared<TProbeWidget>("w", c.x, c.y, c.w, c.h);
    w->Clip = c.clip;
    G_WidgetManager.DrawWidget(w);
    EXPECT_EQ(w->draws > 0, c.drawn) << i;
    EXPECT_EQ(w->drawed, c.drawn ? 1 : 0) << i;
    if (c.drawn && c.vx >= 0) {
      EXPECT_EQ(w->vpx, c.vx) << i;
      EXPECT_EQ(w->vpy, c.vy) << i;
      EXPECT_EQ(w->vpw, c.vw) << i;
      EXPECT_EQ(w->vph, c.vh) << i;
    }
  }
}

TEST_F(WidgetManagerTest, ChildDrawnOnceAndRemovalDuringWalk) {
  auto child = Add("child", 0, 0, 10, 10);
  auto parent = Add("parent", 0, 0, 20, 20);
  parent->child = child;
  G_WidgetManager.Draw();
  EXPECT_EQ(child->draws, 1);
  EXPECT_EQ(parent->draws, 1);
  // A child that is not in the list is drawn under its parent every frame.
  auto loose = std::make_shared<TProbeWidget>("loose", 0, 0, 10, 10);
  parent->child = loose;
  G_WidgetManager.Draw();
  G_WidgetManager.Draw();
  EXPECT_EQ(loose->draws, 2);
  parent->child = child;

  // An update handler removing a widget above it and adding a new one.
  auto victim = Add("victim", 0, 0, 5, 5);
  parent->onUpdate = [&] {
    G_WidgetManager.RemoveWidget(victim);
    G_WidgetManager.AddWidget(std::make_shared<TProbeWidget>("late", 0, 0, 1, 1));
    parent->onUpdate = nullptr;
  };
  G_WidgetManager.Update(1);
  EXPECT_EQ(victim->updates, 0);
  EXPECT_EQ(victim->removed, 1);
  EXPECT_EQ(G_WidgetManager.WidgetsList.Count(), 3u);  // child, parent, late
}

TEST_F(WidgetManagerTest, HiddenScreenGetsNoUpdateNorInput) {
  auto s = Add("screen", 0, 0, 800, 600);
  s->SetHided(1);
  EXPECT_EQ(s->Enable, 0);
  EXPECT_EQ(s->Visible, 0);
  Frame(10, 10, 1);
  EXPECT_EQ(s->updates, 0);
  EXPECT_EQ(s->downs, 0);
  G_WidgetManager.Draw();
  EXPECT_EQ(s->draws, 0);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A modal wait runs whole frames itself (the clock moves, the world below
// draws) until the dialog sets its result.
TEST(ModalWait, RunsFramesUntilAResult) {
  SetHeadless(true);
  ASSERT_TRUE(Graphics(800, 600, 0, 0)) << GraphicsError();
  SetFixedFrameTime(true);
  ResetFrameLoop();
  G_WidgetManager.Reset();
  G_Mouse.Reset();
  auto below = std::make_shared<TProbeWidget>("screen", 0, 0, 800, 600);
  G_WidgetManager.AddWidget(below);
  auto dialog = std::make_shared<TProbeWidget>("dialog", 300, 200, 200, 100);
  dialog->Modal = 1;
  dialog->onUpdate = [d = dialog.get()] {
    if (d->updates == 5) d->mResult = 7;
  };
  G_WidgetManager.AddWidget(dialog);
  int64_t f0 = G_FrameNumber;
  int now0 = G_Now;
  EXPECT_EQ(dialog->WaitForResult(1), 7);
  EXPECT_EQ(G_FrameNumber - f0, 5);
  EXPECT_GE(G_Now - now0, 4 * 16);
  EXPECT_FALSE(G_WidgetManager.Contains(dialog.get()));
  EXPECT_EQ(dialog->removed, 1);
  EXPECT_EQ(G_WidgetManager.TopModalWidget, nullptr);
  EXPECT_EQ(below->updates, 0);
  EXPECT_EQ(below->draws, 5);
  EXPECT_EQ(G_SkipFPSMeasure, 1);
  SetFixedFrameTime(false);
  G_WidgetManager.Reset();
  CloseGraphics();
}

}  // namespace
}  // namespace velmora
