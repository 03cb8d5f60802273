/*
 * Builds and runs the animated main menu: a physics scene of signs hanging on ropes, with clouds,
 * a zeppelin, creatures, a pulsing light and the greeting text. SetHided drives the lifecycle:
 * showing loads the scene through Load, which first calls Clear, and starts the updater; hiding
 * clears it. Update advances the updater, opens the name box once when there is no profile, and
 * hands over to ActOnPressed when the hide animation ends. Draw layers sky, clouds and animations
 * behind the scene picture, then ropes, signs and text. MainMenuScreen keeps a single instance.
 */
#include "menus/main_menu.h"

#include <algorithm>
#include <cmath>

#include "content/data_file.h"
#include "content/log.h"
#include "content/poly_anim.h"
#include "content/res_manager.h"
#include "effects/cloud.h"
#include "effects/visuals.h"
#include "game/game.h"
#include "game/game_data.h"
#include "game/game_hooks.h"
#include "game/game_state.h"
#include "gui/gui_common.h"
#include "gui/gui_faces.h"
#include "gui/gui_hooks.h"
#include "gui/input_box.h"
#include "gui/message_box.h"
#include "menus/level_select.h"
#include "menus/menus_install.h"
#include "menus/profile.h"
#include "platform/graphics_state.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/screens.h"
#include "shell/sound.h"
#include "shell/text_wrap.h"

namespace velmora {

namespace {

// The scopes of the menus' pictures: loaded here when start-up has not.
void EnsureScope(const char* scope, const char* probeId) {
  // The scope is loaded only when the probe picture is absent and the scope has entries.
  if (!G_ResManager) return;
  if (G_ResManager->GetRes(probeId)) return;
  if (G_ResManager->CountScope(scope) > 0) G_ResManager->LoadScope(scope);
}


}  // namespace

// The horizontal offset of the scene, used both for drawing and to turn the pointer into scene
// coordinates.
float TMainMenu::SceneX() { return (float)G_CanvasOffsetX; }

TMainMenu::TMainMenu() {
  Clip = TClip::NONE;
  MouseSensetive = 0;
}

void TMainMenu::AddedToManager() {
  // The user link is made once and re-added each time the menu is added; its visibility follows
  // the menu's.
  Resize(0, 0, G_VirtualWidth, G_VirtualHeight);
  if (!UserLink) {
    UserLink = CreateHyperLink(GuiText(16, "Change player"), GuiFont("FONT_POPUP"), USER_LINK_ID, shared_from_this());
    UserLink->NormalColor = NewColor(255, 244, 214);
    UserLink->OverColor = NewColor(255, 211, 77);
    UserLink->Resize(G_CanvasOffsetX + 290.0f, 560, 250, 40);
  }
  if (!G_WidgetManager.Contains(UserLink.get())) G_WidgetManager.AddWidget(UserLink);
  UserLink->SetHided(Visible ? 0 : 1);
}

void TMainMenu::RemovedFromManager() {
  if (UserLink && G_WidgetManager.Contains(UserLink.get())) G_WidgetManager.RemoveWidget(UserLink);
}

void TMainMenu::SetHided(int h) {
  TWidget::SetHided(h);
  // Hiding tears down the scene and hides the texts; showing rebuilds both.
  if (h) {
    Clear();
    ShowTexts(0);
    return;
  }
  EnsureScope("Menu", "IMAGE_MAINMENU_LAYER");
  if (MenuHasProfile() && G_MenuLinks.ReloadHeader) G_MenuLinks.ReloadHeader();
  G_Mouse.Show();
  TPolyAnim::ClearPoly();
  Load();
  PressedID = 0;
  UserInputEnabled = 1;
  NameBoxOpen = 0;
  ShowTexts(1);
  StartShow();
  // One update at once places the signs and logo before the first draw.
  Update(1.0f);
  PlayMusic("MUSIC_MENU", 1);
  LogWrite("Main Menu", LOG_DIVIDER, "message");
}

void TMainMenu::StartShow() { MainMenuUpdater.StartShow(); }
void TMainMenu::StartHiding() { MainMenuUpdater.StartHiding(); }

void TMainMenu::Load() {
  // Clear runs first so that reloading never duplicates clouds, buttons or physics.
  Clear();
  CloudGenTime = G_Now + CloudGenSpeed;
  // Rand(8, 12) + 1 starting clouds are scattered from x -150 to 800 and y 20 to 260, then sorted
  // for layered drawing.
  const int clouds = Rand(8, 12) + 1;
  for (int i = 0; i < clouds; ++i)
    TCloud::Create((float)Rand(-150, 800), (float)Rand(20, 260), Rand(0, 2) == 0 ? 1 : 0, 0);
  TCloud::SortClouds();

  Physics = std::make_shared<TPhysEngine>();
  // A missing world file is logged but loading goes on; AddButton then builds still signs.
  if (!Physics->LoadWorld("data/world/menu.xml"))
    LogWrite("data/world/menu.xml could not be read: the menu signs hang still", LOG_ERROR);
  PrepareMenuPhysics(*Physics);
  LeftRope = TPhysEngine_Group::Find("left_rope", Physics.get());
  RightRope = TPhysEngine_Group::Find("right_rope", Physics.get());
  AddButton("button_start", Button_START_ID);
  AddButton("button_options", Button_OPTIONS_ID);
  AddButton("button_scores", Button_SCORES_ID);
  AddButton("button_quit", Button_QUIT_ID);
  // Update moves this force to the pointer every frame.
  Force = TForce::Create(0, 0, 25, 100, 0, Physics.get(), 1);

  Logo = TPhysLogo();
  Logo.Group = TPhysEngine_Group::Find("logo", Physics.get());
  Logo.Img = GuiImage("IMAGE_MAINMENU_LOGO");
  Logo.startX = 190;
  Logo.startY = -10;
  Logo.Update(0);

  LogoPortal.reset();
  if (TStreamRef s = OpenDataFile("data/logo.png")) LogoPortal = TImage::Load(*s);

  Layer = GuiImage("IMAGE_MAINMENU_LAYER");
  Light = GuiImage("IMAGE_MAINMENU_LIGHT");
  Rope = GuiImage("IMAGE_MAINMENU_ROPE");
  Sky = GuiImage("IMAGE_SKY");
  Bon = GuiImage("IMAGE_MAINMENU_BON");
  LogoRope = GuiImage("IMAGE_MAINMENU_LOGO_ROPE");
  Plate = GuiImage("IMAGE_MAINMENU_PLATE");
  TPolyAnim::Load("data/img/gui/main_menu/main_menu_anim.xml");

  // A single space counts as no hint in Draw.
  HelpText = " ";
  RefreshGreeting();
  Eye = TAnimImage::Load2("IMAGE_MAINMENU_EYE");
  if (Eye) {
    Eye->OneShoot = 1;
    Eye->Paused = 1;
    Eye->Frame = 0;
  }
  // The creature timer restarts with a first wait of 5 to 8 s; the light starts at 0.1 and changes
  // by 0.002 per dt unit.
  EyeShoot = 0;
  CreatureTime = G_Now;
  CreatureInterval = Rand(5000, 8000);
  CreatureWave = 0;
  LightAlpha = 0.1f;
  LightSpeed = 0.002f;
  ZeppelinGenTime = G_Now;
  Loaded = 1;
}

void TMainMenu::Clear() {
  Buttons.clear();
  SelectedButton.reset();
  SelectedButtonOld.reset();
  Force.reset();
  LeftRope.reset();
  RightRope.reset();
  if (Physics) Physics->ClearWorld();
  Physics.reset();
  Logo.Group.reset();
  TPolyAnim::ClearPoly();
  // The map, when it takes over, has already made its own clouds.
  const bool mapTookOver = CurrentScreenKind() == TScreen::Map && CurrentScreen().get() != this;
  // Only TCloud visuals are marked dead; other visuals are left alone.
  if (!mapTookOver) {
    for (auto it = G_VisualsList.begin(); it.Valid(); it.Next())
      if (dynamic_cast<TCloud*>(&*it)) it.Value()->Death = 1;
    TVisuals::UpdateVisuals(0);
  }
  Creatures.clear();
  Zeppelin.reset();
  Loaded = 0;
}

void TMainMenu::AddButton(const std::string& name, int id) {
  auto b = std::make_shared<TPhysButton>();
  b->ID = id;
  b->Group = TPhysEngine_Group::Find(name, Physics.get());
  if (!b->Group && Physics) {
    // The scene file lacks the sign: a still one in its usual place keeps
    // the menu usable.
    const float cx = (id == Button_START_ID || id == Button_OPTIONS_ID) ? 250.0f : 550.0f;
    const float cy = (id == Button_START_ID || id == Button_SCORES_ID) ? 250.0f : 362.0f;
    b->Group = TPhysEngine_Group::Create(Physics.get());
    b->Group->Rename(name);
    b->Group->docollisions = 0;
    struct C { const char* n; float dx, dy, r; };
    for (C c : {C{"center", 0, 0, 40}, {"particle(1)", -85, -31, 12}, {"particle(2)", 85, -31, 12},
                {"particle(3)", -85, 31, 12}, {"particle(4)", 85, 31, 12}, {"side(1)", -75, 0, 36},
                {"side(2)", 75, 0, 36}}) {
      auto p = TPhysEngine_Particle::Create(b->Group, cx + c.dx, cy + c.dy, Physics.get());
      p->name = c.n;
      p->radius = c.r;
      p->static_ = 1;
    }
  }
  // The corner particles are looked up by name, whether the group came from the file or from the
  // fallback.
  b->Center = TPhysEngine_Particle::Find(b->Group, "center");
  b->UpLeft = TPhysEngine_Particle::Find(b->Group, "particle(1)");
  b->UpRight = TPhysEngine_Particle::Find(b->Group, "particle(2)");
  b->DownLeft = TPhysEngine_Particle::Find(b->Group, "particle(3)");
  b->DownRight = TPhysEngine_Particle::Find(b->Group, "particle(4)");
  // The table is indexed by id, so id must lie within 0..4; entry 0 is empty.
  static const char* kStrips[] = {"", "IMAGE_MAINMENU_BUTTON_START", "IMAGE_MAINMENU_BUTTON_OPTIONS",
                                  "IMAGE_MAINMENU_BUTTON_SCORES", "IMAGE_MAINMENU_BUTTON_QUIT"};
  b->Anim = GuiImage(kStrips[id]);
  // A generated 220 by 80 strip stands in for a missing sign image.
  if (!b->Anim) b->Anim = MakeButtonStrip(220, 80);
  b->Update(0);
  Buttons.push_back(b);
}

TPhysButtonRef TMainMenu::ButtonAt(float px, float py) const {
  // Buttons are checked in the order they were added, so on overlap the earliest wins.
  for (const auto& b : Buttons)
    if (b->Contains(px, py)) return b;
  return nullptr;
}

void TMainMenu::RefreshGreeting() {
  const std::string name = MenuProfileName();
  // An empty name becomes a single space, which Draw treats as no greeting. Otherwise the greeting
  // and a second text are joined by the two-character backslash-n sequence.
  UserText = name.empty() ? " " : GuiText(10, "Hello,") + " " + name + "!" + "\\n" + GuiText(17, "");
}

void TMainMenu::ShowTexts(int on) {
  HelpVisible = on;
  UserVisible = on;
  if (UserLink) UserLink->SetHided(on ? 0 : 1);
}

void TMainMenu::UpdateCreatures(float dt) {
  // A wave: after the interval a short pause, then one creature.
  if (G_Now - CreatureTime > CreatureInterval) {
    CreatureTime = G_Now;
    if (!CreatureWave) {
      CreatureWave = 1;
      CreatureInterval = Rand(1500, 2500);
    } else {
      CreatureWave = 0;
      Creatures.push_back(TMenuCreature::Create());
      CreatureInterval = Rand(15000, 20000);
    }
  }
  for (auto& c : Creatures) c->Update(dt);
  // Dead creatures are dropped after their update.
  Creatures.erase(std::remove_if(Creatures.begin(), Creatures.end(), [](const auto& c) { return c->death != 0; }),
                  Creatures.end());
}

void TMainMenu::Update(float dt) {
  if (!Visible) return;
  // A strong reference keeps the menu alive to the end of the call, even if a call below releases
  // it.
  TWidgetRef keep = shared_from_this();
  MainMenuUpdater.Update(dt);
  const bool hasProfile = MenuHasProfile();
  if (!hasProfile) {
    UserInputEnabled = 0;
    // Without a profile, input stays off, and the name box opens once neither the show nor the
    // hide animation is running. NameBoxOpen stops it opening on every frame.
    if (!MainMenuUpdater.IsShowing() && !MainMenuUpdater.IsHiding() && !NameBoxOpen) {
      NameBoxOpen = 1;
      ShowTexts(0);
      ShowNameInputBox(0);
    }
  } else if (!UserInputEnabled && !MainMenuUpdater.IsHiding()) {
    // Back from the player list or the name box (the menu is not updated
    // while they are up).
    UserInputEnabled = 1;
    NameBoxOpen = 0;
    // An Escape pressed to the dialog that covered the menu is not a
    // question for the menu.
    KeyHit(KEY_ESCAPE);
    RefreshGreeting();
    ShowTexts(1);
  }
  // In debug mode only, a key marks the game complete and saves through whichever save hook
  // exists.
  if (G_DebugMode && hasProfile && KeyHit(67)) {
    LogWrite("Game complete cheat");
    if (TGameData* d = MenuPlayerData()) d->GameCompleted = 1;
    if (G_MenuLinks.SaveProfile) G_MenuLinks.SaveProfile();
    else if (G_GameHooks.SaveProfile) G_GameHooks.SaveProfile();
  }
  // When the hide animation has finished, the pressed sign's action runs and nothing else is
  // updated.
  if (MainMenuUpdater.IsHiding() && MainMenuUpdater.IsDeath()) {
    ActOnPressed();
    return;
  }
  // None of the scene exists until Load has run.
  if (!Loaded) return;
  for (auto& b : Buttons) b->Update(dt);
  UserInput();
  TVisuals::UpdateVisuals(dt);
  if (Physics) MenuPhysicsStep(*Physics, dt);
  TPolyAnim::UpdateAnim(dt);
  Logo.Update(dt);
  if (Zeppelin) {
    Zeppelin->Update(dt);
    if (Zeppelin->death) Zeppelin.reset();
  }
  UpdateCreatures(dt);
  if (Force) {
    // The force follows the pointer in scene coordinates, hence the subtraction of SceneX.
    Force->x = (int)(G_Mouse.x - SceneX());
    Force->y = (int)G_Mouse.y;
  }
  // Every ZeppelinGenSpeed, a zeppelin appears only when Rand(0, 10) returns 10 and none is
  // flying.
  if (G_Now - ZeppelinGenTime > ZeppelinGenSpeed) {
    ZeppelinGenTime = G_Now;
    if (Rand(0, 10) == 10 && !Zeppelin) Zeppelin = TMenuZeppelin::Create();
  }
  // A new cloud follows the same kind of draw, enters at x -150 on the left and may bring a
  // zeppelin along.
  if (G_Now > CloudGenTime) {
    CloudGenTime = G_Now + CloudGenSpeed;
    if (Rand(0, 10) == 10) {
      TCloud::Create(-150, (float)Rand(20, 260), Rand(0, 2) == 0 ? 1 : 0, 0);
      TCloud::SortClouds();
      if (!Zeppelin) Zeppelin = TMenuZeppelin::Create();
    }
  }
  if (Eye && EyeShoot) Eye->Update();
  // The light bounces between 0 and 0.3 by reversing its speed at each bound. Example: from 0.29
  // with speed 0.002 and dt 10 it reaches 0.31, is clamped to 0.3 and starts falling.
  LightAlpha += LightSpeed * dt;
  if (LightAlpha > 0.3f) {
    LightAlpha = 0.3f;
    LightSpeed = -LightSpeed;
  } else if (LightAlpha < 0) {
    LightAlpha = 0;
    LightSpeed = -LightSpeed;
  }
}

void TMainMenu::DrawRopes() {
  // Each rope link between two particles is drawn as an 8 px wide quad along it.
  for (const auto& g : {LeftRope, RightRope}) {
    if (!g) continue;
    for (auto* c = g->frstc.get(); c; c = c->nxt.get()) {
      if (!c->p1 || !c->p2) continue;
      const float x1 = c->p1->x, y1 = c->p1->y, x2 = c->p2->x, y2 = c->p2->y;
      const float dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dx * dx + dy * dy);
      // Links of near-zero length are skipped so that the division by len stays defined.
      if (len < 0.5f) continue;
      const float nx = -dy / len * 4, ny = dx / len * 4;
      // Texture u runs to len/64, capped at 1. A 32 px link shows half the rope picture; a link of
      // 64 px or more shows all of it, stretched.
      const float u = std::min(1.0f, len / 64.0f);
      if (Rope) {
        const float q[16] = {x1 + nx, y1 + ny, 0, 0, x2 + nx, y2 + ny, u, 0,
                             x2 - nx, y2 - ny, u, 1, x1 - nx, y1 - ny, 0, 1};
        DrawImagePoly(Rope, q, 4, 0);
      } else {
        TGraphicsStateGuard guard;
        SetColor(0x8A, 0x5A, 0x2B);
        SetLineWidth(6);
        DrawLine(x1, y1, x2, y2);
      }
    }
    // Knots where the rope leaves the beam and where it splits to the sign.
    if (Bon && g->frstp) {
      TGraphicsStateGuard guard;
      for (auto* p = g->frstp.get(); p; p = p->nxt.get()) {
        if (p->name != "rope0" && p->name != "rope5") continue;
        // Each knot turns by 20 times its x minus ox.
        SetRotation((p->x - p->ox) * 20);
        DrawImage(Bon, p->x, p->y);
      }
    }
  }
}

void TMainMenu::Draw() {
  TGraphicsStateGuard guard;
  float ox = 0, oy = 0;
  GetOrigin(ox, oy);
  SetBlend(ALPHA);
  SetColor(255, 255, 255);
  SetAlpha(1);
  SetScale(1, 1);
  SetViewport(0, 0, G_VirtualWidth, G_VirtualHeight);
  // The sky tiles the full screen before the origin moves; without it a flat blue fills the
  // screen.
  if (Sky) TileImage(Sky, 0, 0);
  else {
    SetColor(0x8F, 0xD3, 0xF4);
    DrawRect(0, 0, (float)G_VirtualWidth, (float)G_VirtualHeight);
    SetColor(255, 255, 255);
  }
  SetOrigin(ox + SceneX(), oy);
  // A zeppelin at a scale other than 1 is drawn behind the clouds, one at scale 1 in front of
  // them.
  if (Zeppelin && Zeppelin->scale != 1) Zeppelin->Draw();
  // Poly layers 0 and 1 interleave with cloud layers 0 and 1 for depth.
  TPolyAnim::DrawAnim(0);
  TCloud::DrawClouds(0, ox + SceneX(), oy);
  TPolyAnim::DrawAnim(1);
  TCloud::DrawClouds(1, ox + SceneX(), oy);
  if (Zeppelin && Zeppelin->scale == 1) Zeppelin->Draw();
  SetOrigin(ox + SceneX(), oy);
  if (Layer) DrawImage(Layer, 0, 0);
  if (Light) {
    TGraphicsStateGuard g2;
    SetBlend(LIGHT);
    SetAlpha(LightAlpha);
    // The light is drawn additively at the pulsing LightAlpha.
    DrawImage(Light, 240, 220);
  }
  DrawRopes();
  for (auto& b : Buttons) b->Draw();
  Logo.Draw();
  // The eye's frame is clamped to the picture's last frame.
  if (Eye && Eye->Image) DrawImage(Eye->Image, kEyeX, kEyeY, std::min(Eye->Frame, Eye->Image->Frames() - 1));
  for (auto& c : Creatures) c->Draw();
  // The front layers are swaying pieces of the scene picture itself: drawn
  // in its own colours (a grey tint would show them as dark patches).
  TPolyAnim::DrawAnim(2);
  TPolyAnim::DrawAnim(3);
  // The optional logo is placed with its bottom at y 590.
  if (LogoPortal) DrawImage(LogoPortal, 10, 590.0f - LogoPortal->Height());
  {
    TGraphicsStateGuard g2;
    // The version in the bottom-left corner, in ink on the sand (the
    // bottom-right corner is the peeking creature's).
    SetImageFont(GuiFont("FONT_HELP"));
    SetColor(0x4A, 0x35, 0x20);
    DrawText(G_VersionText, kVersionX, kVersionY);
    // The hint and the greeting, centred under the signs on their plate. A
    // sign's hint takes the greeting's place while the pointer is on the
    // sign (the two would overlap), and gets the width to stay on one line.
    const bool hint = HelpVisible && HelpText.find_first_not_of(' ') != std::string::npos;
    const bool greeting = UserVisible && UserText.find_first_not_of(' ') != std::string::npos;
    // The plate is drawn only when a hint or a greeting will sit on it.
    if (Plate && (hint || greeting)) DrawImage(Plate, kPlateX, kPlateY);
    SetColor(255, 255, 255);
    // The hint takes precedence over the greeting; when both are blank, nothing is drawn.
    if (hint) {
      SetImageFont(GuiFont("FONT_HI"));
      if (IsFallbackFont(GetImageFont())) SetColor(0xFF, 0xF4, 0xD6);
      DrawTextWrapped(100, 490, HelpText, 600, 1, 1);
    } else if (UserVisible && !UserText.empty()) {
      SetImageFont(GuiFont("FONT_POPUP"));
      SetColor(0xFF, 0xF4, 0xD6);
      DrawTextWrapped(250, 502, UserText, 300, 1, 1);
    }
  }
  if (G_Fade) G_Fade->Draw();
}

TMainMenuRef MainMenuScreen() {
  // The menu is created on the first call and kept, so every showing reuses the same menu and its
  // user link.
  static TMainMenuRef menu;
  if (!menu) menu = std::make_shared<TMainMenu>();
  return menu;
}
}  // namespace velmora
