// The title screen's physics scene and its sign buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "content/data_file.h"
#include "core/stream.h"
#include "gui/message_box.h"
#include "menus/main_menu.h"
#include "menus/menus_install.h"
#include "physics/phys_engine.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/widget.h"
#include "../../tools/datagen/menu_scene.h"

namespace velmora {
namespace {

// The generated data set: $VELMORA_DATA_ROOT, else this build's data folder.
std::string DataRoot() {
  if (const char* e = std::getenv("VELMORA_DATA_ROOT")) return e;
  return std::string(VELMORA_BINARY_DIR) + "/data";
}

std::shared_ptr<TPhysEngine> LoadMenuWorld() {
  SetDataRoot(DataRoot());
  auto e = std::make_shared<TPhysEngine>();
  if (!e->LoadWorld("data/world/menu.xml")) return nullptr;
  PrepareMenuPhysics(*e);
  return e;
}

struct Pos {
  float x, y;
};
std::map<const TPhysEngine_Particle*, Pos> Snapshot(TPhysEngine& e) {
  std::map<const TPhysEngine_Particle*, Pos> m;
  for (auto it = e.Particles.begin(); it.Valid(); it.Next()) m[it.Value().get()] = {it.Value()->x, it.Value()->y};
  return m;
}

TEST(MainMenuScene, WorldHasTheNamedGroupsAndParticles) {
  auto e = LoadMenuWorld();
  if (!e) GTEST_SKIP() << "no generated data set at " << DataRoot();
  for (const char* g : {"left_rope", "right_rope", "button_start", "button_options", "button_scores", "button_quit",
                        "logo"}) {
    auto grp = TPhysEngine_Group::Find(g, e.get());
    ASSERT_TRUE(grp) << g;
    if (std::string(g).find("rope") != std::string::npos) continue;
    for (const char* p : {"center", "particle(1)", "particle(2)", "particle(3)", "particle(4)"})
      EXPECT_TRUE(TPhysEngine_Particle::Find(grp, p)) << g << " " << p;
  }
}

// From ten random shoves and ten still pointer spots, the scene comes to
// rest within ten seconds: then no particle moves a pixel in a second, and
// every sign still hangs near its place, upright.
TEST(MainMenuScene, SettlesFromTenSeeds) {
  if (!LoadMenuWorld()) GTEST_SKIP() << "no generated data set at " << DataRoot();
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    auto e = LoadMenuWorld();
    SeedRnd(seed);
    std::map<std::string, Pos> rest;
    for (const char* g : {"button_start", "button_options", "button_scores", "button_quit"}) {
      auto c = TPhysEngine_Particle::Find(TPhysEngine_Group::Find(g, e.get()), "center");
      rest[g] = {c->x, c->y};
    }
    // A shove: every free particle gets a random velocity of up to 6 px/step.
    for (auto it = e->Particles.begin(); it.Valid(); it.Next()) {
      auto& p = *it.Value();
      if (p.static_) continue;
      p.ox = p.x - Rnd(-6, 6);
      p.oy = p.y - Rnd(-6, 6);
    }
    // The pointer rests somewhere over the scene (its push stays on).
    auto force = TForce::Create(Rand(100, 700), Rand(150, 450), 25, 100, 0, e.get(), 1);
    for (int i = 0; i < 600; ++i) MenuPhysicsStep(*e, 1);
    auto before = Snapshot(*e);
    for (int i = 0; i < 60; ++i) MenuPhysicsStep(*e, 1);
    auto after = Snapshot(*e);
    for (auto& [p, a] : after) {
      const Pos b = before[p];
      EXPECT_LE(std::hypot(a.x - b.x, a.y - b.y), 1.0f) << "seed " << seed << " particle " << p->name;
    }
    for (auto& [g, r] : rest) {
      auto grp = TPhysEngine_Group::Find(g, e.get());
      auto c = TPhysEngine_Particle::Find(grp, "center");
      auto ul = TPhysEngine_Particle::Find(grp, "particle(1)");
      auto dl = TPhysEngine_Particle::Find(grp, "particle(3)");
      EXPECT_LT(std::hypot(c->x - r.x, c->y - r.y), 40.0f) << "seed " << seed << " " << g;
      EXPECT_LT(ul->y, dl->y) << "seed " << seed << " " << g << " turned over";
    }
  }
}

TEST(MainMenuScene, PointerPushMovesASign) {
  auto e = LoadMenuWorld();
  if (!e) GTEST_SKIP() << "no generated data set at " << DataRoot();
  auto c = TPhysEngine_Particle::Find(TPhysEngine_Group::Find("button_start", e.get()), "center");
  for (int i = 0; i < 300; ++i) MenuPhysicsStep(*e, 1);
  const float x0 = c->x, y0 = c->y;
  // The pointer sweeps across the sign at 5 px a frame.
  auto f = TForce::Create(0, 0, 25, 100, 0, e.get(), 1);
  float moved = 0;
  for (int i = 0; i < 180; ++i) {
    f->x = (int)x0 - 150 + std::min(i, 60) * 5;
    f->y = (int)y0 + 10;
    MenuPhysicsStep(*e, 1);
    moved = std::max(moved, std::hypot(c->x - x0, c->y - y0));
  }
  EXPECT_GT(moved, 5.0f) << "the sign should swing visibly";
}

// What the title screen shows keeps apart: the huts of the scene picture stay
// below the signs however far the pointer swings them, and the version, the
// greeting's plate and the peeking creature each keep their own corner.
TEST(MainMenuScene, ItsPiecesKeepApart) {
  auto e = LoadMenuWorld();
  if (!e) GTEST_SKIP() << "no generated data set at " << DataRoot();
  for (int i = 0; i < 300; ++i) MenuPhysicsStep(*e, 1);
  struct Box {
    std::string name;
    float x0, y0, x1, y1;
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };
  constexpr float kSwing = 20;  // how far a pushed sign swings out of its rest place
  std::vector<Box> signs, huts;
  for (const char* g : {"button_start", "button_options", "button_scores", "button_quit"}) {
    TPhysButton b;
    b.Group = TPhysEngine_Group::Find(g, e.get());
    b.Center = TPhysEngine_Particle::Find(b.Group, "center");
    b.UpLeft = TPhysEngine_Particle::Find(b.Group, "particle(1)");
    b.UpRight = TPhysEngine_Particle::Find(b.Group, "particle(2)");
    b.DownLeft = TPhysEngine_Particle::Find(b.Group, "particle(3)");
    b.DownRight = TPhysEngine_Particle::Find(b.Group, "particle(4)");
    std::vector<float> q = b.Quad();
    ASSERT_EQ(q.size(), 8u) << g;
    Box s{g, q[0], q[1], q[0], q[1]};
    for (int i = 0; i < 4; ++i) {
      s.x0 = std::min(s.x0, q[2 * i]);
      s.x1 = std::max(s.x1, q[2 * i]);
      s.y0 = std::min(s.y0, q[2 * i + 1]);
      s.y1 = std::max(s.y1, q[2 * i + 1]);
    }
    signs.push_back({s.name, s.x0 - kSwing, s.y0 - kSwing, s.x1 + kSwing, s.y1 + kSwing});
  }
  for (const auto& h : datagen::kMenuHuts) {
    const float roof = float(h.y + h.s * datagen::kHutRoofTop);
    huts.push_back({"hut " + std::to_string(h.kind), float(h.x - h.s / 2), roof, float(h.x + h.s / 2),
                    float(h.y + h.s * 0.9)});
  }
  const Box eye{"creature", TMainMenu::kEyeX, TMainMenu::kEyeY, TMainMenu::kEyeX + 64, TMainMenu::kEyeY + 64};
  const Box plate{"plate", TMainMenu::kPlateX, TMainMenu::kPlateY, TMainMenu::kPlateX + 320, TMainMenu::kPlateY + 100};
  // Room for a version text of up to a dozen characters.
  const Box version{"version", TMainMenu::kVersionX, TMainMenu::kVersionY, TMainMenu::kVersionX + 110,
                    TMainMenu::kVersionY + 18};
  for (const auto& h : huts) {
    for (const auto& s : signs) EXPECT_FALSE(h.Meets(s)) << h.name << " under " << s.name;
    for (const Box* o : {&eye, &plate, &version}) EXPECT_FALSE(h.Meets(*o)) << h.name << " and the " << o->name;
  }
  EXPECT_FALSE(version.Meets(eye));
  EXPECT_FALSE(version.Meets(plate));
  EXPECT_FALSE(plate.Meets(eye));
  for (const auto& s : signs) EXPECT_FALSE(plate.Meets(s)) << s.name;
}

// The title screen itself, on the still signs it makes when the scene file
// is missing (no data root here), driven through the pointer fields.
class MainMenuInput : public ::testing::Test {
 protected:
  TMainMenuRef menu;
  void SetUp() override {
    SetDataRoot("/nonexistent-velmora-data");
    G_WidgetManager.Reset();
    G_Mouse.Reset();
    ResetInput();
    G_Now = 1000;
    G_MenuLinks = TMenuLinks();
    G_MenuLinks.ProfileName = [] { return std::string("Ann"); };
    menu = std::make_shared<TMainMenu>();
    G_WidgetManager.AddWidget(menu);
    menu->Load();
  }
  void TearDown() override {
    G_WidgetManager.Reset();
    G_MenuLinks = TMenuLinks();
    SetDataRoot("");
  }
  // One frame of input at (x, y) with the left button held or not.
  void Frame(float x, float y, bool held, bool hit = false) {
    G_Mouse.x = x;
    G_Mouse.y = y;
    G_Mouse.Bt1Hit = hit ? 1 : 0;
    if (held) {
      G_Mouse.Bt1Down = 1;
      G_Mouse.Bt1Up = 0;
    } else if (G_Mouse.Bt1Down) {
      G_Mouse.Bt1Down = 0;
      G_Mouse.Bt1Up = 1;
    }
    menu->UserInput();
    G_Now += 17;
  }
  int MessageBoxes() {
    int n = 0;
    for (auto it = G_WidgetManager.WidgetsList.begin(); it.Valid(); it.Next())
      n += dynamic_cast<TMessageBox*>(&*it) != nullptr;
    return n;
  }
};

TEST_F(MainMenuInput, ButtonsAreFoundThroughTheirParticles) {
  ASSERT_EQ(menu->Buttons.size(), 4u);
  struct Case {
    float x, y;
    int id;
  } cases[] = {{250, 250, TMainMenu::Button_START_ID},  {250, 362, TMainMenu::Button_OPTIONS_ID},
               {550, 250, TMainMenu::Button_SCORES_ID}, {640, 362, TMainMenu::Button_QUIT_ID},
               {400, 250, 0},                           {250, 306, 0},
               {30, 30, 0}};
  for (auto c : cases) {
    auto b = menu->ButtonAt(c.x, c.y);
    EXPECT_EQ(b ? b->ID : 0, c.id) << c.x << "," << c.y;
  }
  // The picture is drawn 1.3 times the corner rectangle about a point 5 px
  // above the centre.
  auto q = menu->Buttons[0]->Quad();
  ASSERT_EQ(q.size(), 8u);
  EXPECT_NEAR(q[0], 250 - 85 * 1.3f, 0.01f);
  EXPECT_NEAR(q[1], 245 + (219 - 245) * 1.3f, 0.01f);
}

TEST_F(MainMenuInput, PressAndReleaseOnASignPressesIt) {
  Frame(640, 362, false);
  Frame(640, 362, true, true);
  Frame(640, 362, true);
  EXPECT_EQ(MessageBoxes(), 0);
  Frame(640, 362, false);  // released on QUIT: the quit question
  EXPECT_EQ(MessageBoxes(), 1);
}

TEST_F(MainMenuInput, DraggingOffBeforeTheReleaseDoesNotPress) {
  Frame(640, 362, true, true);
  Frame(640, 362, true);
  Frame(400, 500, true);   // off the sign
  Frame(640, 362, true);   // back on it, still held
  Frame(640, 362, false);  // released: the press was given up when it left
  EXPECT_EQ(MessageBoxes(), 0);
}

TEST_F(MainMenuInput, EscapeAsksBeforeQuittingEvenWithInputDisabled) {
  menu->UserInputEnabled = 0;
  InjectKey(KEY_ESCAPE, true);
  InjectKey(KEY_ESCAPE, false);
  Frame(10, 10, false);
  EXPECT_EQ(MessageBoxes(), 1);
}

TEST_F(MainMenuInput, HintFollowsTheHoveredSign) {
  Frame(250, 250, false);
  EXPECT_NE(menu->HelpText, " ");
  Frame(400, 560, false);
  EXPECT_EQ(menu->HelpText, " ");
}

}  // namespace
}  // namespace velmora
