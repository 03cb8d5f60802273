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
#include "menus/screens.h"
#include "platform/graphics_state.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/sound.h"
#include "shell/text_wrap.h"

namespace velmora {

namespace {

constexpr float kPi = 3.14159265f;
float Rad(float deg) { return deg * kPi / 180.0f; }

// The scopes of the menus' pictures: loaded here when start-up has not.
void EnsureScope(const char* scope, const char* probeId) {
  if (!G_ResManager) return;
  if (G_ResManager->GetRes(probeId)) return;
  if (G_ResManager->CountScope(scope) > 0) G_ResManager->LoadScope(scope);
}

void EnsureFadeObject() {
  if (!G_Fade) {
    G_Fade = std::make_shared<TFade>();
    G_Fade->Constant = 1;
  }
}

// Where the menu's 800-wide scene starts in the virtual screen.
float SceneX() { return (float)G_CanvasOffsetX; }

}  // namespace

void PrepareMenuPhysics(TPhysEngine& physics) { physics.STOPLIMIT = kMenuStopLimit; }

void MenuPhysicsStep(TPhysEngine& physics, float dt) {
  physics.Update(dt);
  for (auto it = physics.Particles.begin(); it.Valid(); it.Next()) {
    TPhysEngine_Particle& p = *it.Value();
    if (p.static_ || p.mass <= 0) continue;
    p.ox = p.x - (p.x - p.ox) * kMenuAirDrag;
    p.oy = p.y - (p.y - p.oy) * kMenuAirDrag;
  }
}

// ---------------------------------------------------------------------------
// TPhysButton

void TPhysButton::Update(float dt) {
  if (isOver || isDown) OverAlpha = std::min(1.0f, OverAlpha + OverAlphaSpeed * dt);
  else OverAlpha = std::max(0.0f, OverAlpha - OverAlphaSpeed * dt);
  if (Center) {
    x = Center->x;
    y = Center->y;
  }
}

std::vector<float> TPhysButton::Quad() const {
  std::vector<float> q;
  if (!Center || !UpLeft || !UpRight || !DownLeft || !DownRight) return q;
  const float px = Center->x, py = Center->y - 5;
  for (const auto* p : {UpLeft.get(), UpRight.get(), DownRight.get(), DownLeft.get()}) {
    q.push_back(px + (p->x - px) * 1.3f);
    q.push_back(py + (p->y - py) * 1.3f);
  }
  return q;
}

void TPhysButton::Draw() {
  std::vector<float> q = Quad();
  if (q.size() != 8 || !Anim) return;
  static const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  float xyuv[16];
  for (int i = 0; i < 4; ++i) {
    xyuv[i * 4] = q[i * 2];
    xyuv[i * 4 + 1] = q[i * 2 + 1];
    xyuv[i * 4 + 2] = uv[i * 2];
    xyuv[i * 4 + 3] = uv[i * 2 + 1];
  }
  TGraphicsStateGuard guard;
  SetBlend(ALPHA);
  SetAlpha(1);
  DrawImagePoly(Anim, xyuv, 4, 0);
  if (OverAlpha > 0) {
    int frame = isDown ? 2 : (isOver || wasOver) ? 1 : 0;
    if (frame >= Anim->Frames()) frame = Anim->Frames() - 1;
    SetAlpha(OverAlpha);
    DrawImagePoly(Anim, xyuv, 4, frame);
  }
}

bool TPhysButton::Contains(float px, float py) const {
  if (!Group) return false;
  for (auto* p = Group->frstp.get(); p; p = p->nxt.get()) {
    if (std::fabs(px - p->x) <= p->radius && std::fabs(py - p->y) <= p->radius) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Logo, creature, zeppelin

void TPhysLogo::Update(float dt) {
  currentX = startX + std::sin(Rad(angle)) * radius;
  currentY = startY - std::cos(Rad(angle)) * radius;
  angle += speed * dt;
  if (angle >= 360) angle = 0;
  if (angle < 0) angle = 360;
}

void TPhysLogo::Draw() {
  if (!Img) return;
  TGraphicsStateGuard guard;
  SetScale(1, 1);
  DrawImage(Img, currentX + currentY, startY);
}

// The creature picture is drawn at this size (its strip is large).
constexpr float kCreatureDraw = 0.6f;

std::shared_ptr<TMenuCreature> TMenuCreature::Create() {
  auto c = std::make_shared<TMenuCreature>();
  c->img = GuiImage("IMAGE_GUI_DIALOG_REDRICE_BIG");
  c->frame = 5;
  c->def_g_force = 0.13f;
  c->def_jump_impulse = Rnd(-3.5f, -3.2f);
  c->scale = 1;
  c->x = (float)Rand(-50, 1);
  c->y = 565;
  c->dx = Rnd(1.5f, 1.7f);
  c->jumps_num = Rand(5, 16);
  c->StopTime = Rand(2000, 6000);
  c->birth = G_Now;
  c->NextBlink = G_Now + Rand(500, 2000);
  c->TakeOff();
  return c;
}

void TMenuCreature::TakeOff() {
  jump_impulse = scale * def_jump_impulse;
  g_force = scale * def_g_force;
  jump_h = 0;
  jump_scale = 0.8f * scale;
  jump_state = 2;
}

void TMenuCreature::Update(float dt) {
  if (death) return;
  if (jump_state == 2) {
    x += dx * dt;
    jump_h += jump_impulse * dt;
    jump_impulse += g_force * dt;
    jump_scale = std::min(scale, jump_scale + 0.01f * scale * dt);
    frame = jump_impulse < 0 ? 2 : 3;
    if (x > 900 || (jump_back && x < -100)) {
      death = 1;
      return;
    }
    if (jump_h >= 0 && jump_impulse > 0) {  // landed
      jump_h = 0;
      ++jumps;
      jump_scale = 0.9f * scale;
      scale_dy = 7;
      frame = 0;
      if (jumps >= jumps_num && !face_state) {
        jump_state = 0;
        Stop = G_Now;
        frame = 5;
      } else {
        TakeOff();
      }
    }
    return;
  }
  // Standing.
  scale_dy = std::max(0.0f, scale_dy - 0.9f * dt);
  jump_scale = std::min(scale, jump_scale + 0.02f * scale * dt);
  if (!Blink && G_Now >= NextBlink) {
    Blink = 1;
    BlinkTime = G_Now;
  }
  if (Blink && G_Now - BlinkTime > BlinkLifeTime) {
    Blink = 0;
    NextBlink = G_Now + Rand(500, 2000);
  }
  if (G_Now - Stop > StopTime) {
    // Looks up and about over two frames, then hops on.
    if (face_state == 0) {
      face_state = 1;
      frame = 8;
      frame_upd = G_Now;
    } else if (face_state == 1 && G_Now - frame_upd > frame_time) {
      face_state = 2;
      frame = 6;
      frame_upd = G_Now;
    } else if (face_state == 2 && G_Now - frame_upd > frame_time) {
      face_state = 3;
      frame = 5;
      jumps = 0;
      jumps_num = Rand(2, 8);
      TakeOff();
    }
  }
}

void TMenuCreature::Draw() {
  if (!img || death) return;
  const int f = std::min(Blink ? 9 : frame, img->Frames() - 1);
  const float w = img->Width() * kCreatureDraw * scale, h = img->Height() * kCreatureDraw * jump_scale;
  const float feet = y + 30 + jump_h + scale_dy;
  TGraphicsStateGuard guard;
  SetScale(kCreatureDraw * scale, kCreatureDraw * jump_scale);
  SetColor(0, 0, 0);
  SetAlpha(0.4f);
  DrawImage(img, x - w / 2 + 4, feet - h + 4, f);
  SetColor(220, 220, 220);
  SetAlpha(1);
  DrawImage(img, x - w / 2, feet - h, f);
}

std::shared_ptr<TMenuZeppelin> TMenuZeppelin::Create() {
  auto z = std::make_shared<TMenuZeppelin>();
  z->img = GuiImage("IMAGE_MAINMENU_ZEPPELIN");
  if (Rand(0, 1) == 0) {
    z->scale = 1;
    z->dx = 0.4f;
    z->radius = 4;
    z->x = -100;
    z->start_y = (float)Rand(200, 300);
  } else {
    z->scale = 0.4f;
    z->dx = 0.1f;
    z->radius = 2;
    z->x = 0;
    z->start_y = (float)Rand(100, 400);
  }
  // Starts just off the left edge whatever its size.
  if (z->img) z->x = std::min(z->x, -z->img->Width() * z->scale);
  z->dy = Rnd(1, 2);
  z->y = z->start_y;
  return z;
}

void TMenuZeppelin::Update(float dt) {
  y = start_y - std::cos(Rad(angle)) * radius;
  x += dx * dt;
  angle += dy * dt;
  if (angle >= 360) angle -= 360;
  if (x > 900) death = 1;
}

void TMenuZeppelin::Draw() {
  if (!img) return;
  TGraphicsStateGuard guard;
  SetScale(scale, scale);
  DrawImage(img, x, y);
}

// ---------------------------------------------------------------------------
// Updater (the screen fade)

void TMainMenuUpdater::StartShow() {
  EnsureFadeObject();
  G_Fade->Init(1, -0.05f, 1);
  state = 1;
  Death = 0;
}

void TMainMenuUpdater::StartHiding() {
  EnsureFadeObject();
  G_Fade->Init(0, 0.1f, 1);
  state = 2;
  Death = 0;
}

void TMainMenuUpdater::Update(float dt) {
  if (!G_Fade || state == 0) return;
  G_Fade->Update(dt);
  if (state == 1 && G_Fade->alpha <= 0) state = 0;
  if (state == 2 && G_Fade->alpha >= 1) Death = 1;
}

// ---------------------------------------------------------------------------
// TMainMenu

TMainMenu::TMainMenu() {
  Clip = TClip::NONE;
  MouseSensetive = 0;
  MainMenuUpdater.menu = this;
}

void TMainMenu::AddedToManager() {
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
  Update(1.0f);
  PlayMusic("MUSIC_MENU", 1);
  LogWrite("Main Menu", LOG_DIVIDER, "message");
}

void TMainMenu::StartShow() { MainMenuUpdater.StartShow(); }
void TMainMenu::StartHiding() { MainMenuUpdater.StartHiding(); }

void TMainMenu::Load() {
  Clear();
  CloudGenTime = G_Now + CloudGenSpeed;
  const int clouds = Rand(8, 12) + 1;
  for (int i = 0; i < clouds; ++i)
    TCloud::Create((float)Rand(-150, 800), (float)Rand(20, 260), Rand(0, 2) == 0 ? 1 : 0, 0);
  TCloud::SortClouds();

  Physics = std::make_shared<TPhysEngine>();
  if (!Physics->LoadWorld("data/world/menu.xml"))
    LogWrite("data/world/menu.xml could not be read: the menu signs hang still", LOG_ERROR);
  PrepareMenuPhysics(*Physics);
  LeftRope = TPhysEngine_Group::Find("left_rope", Physics.get());
  RightRope = TPhysEngine_Group::Find("right_rope", Physics.get());
  AddButton("button_start", Button_START_ID);
  AddButton("button_options", Button_OPTIONS_ID);
  AddButton("button_scores", Button_SCORES_ID);
  AddButton("button_quit", Button_QUIT_ID);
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
  TPolyAnim::Load("data/img/gui/main_menu/main_menu_anim.xml");

  HelpText = " ";
  RefreshGreeting();
  Eye = TAnimImage::Load2("IMAGE_MAINMENU_EYE");
  if (Eye) {
    Eye->OneShoot = 1;
    Eye->Paused = 1;
    Eye->Frame = 0;
  }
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
  b->Center = TPhysEngine_Particle::Find(b->Group, "center");
  b->UpLeft = TPhysEngine_Particle::Find(b->Group, "particle(1)");
  b->UpRight = TPhysEngine_Particle::Find(b->Group, "particle(2)");
  b->DownLeft = TPhysEngine_Particle::Find(b->Group, "particle(3)");
  b->DownRight = TPhysEngine_Particle::Find(b->Group, "particle(4)");
  static const char* kStrips[] = {"", "IMAGE_MAINMENU_BUTTON_START", "IMAGE_MAINMENU_BUTTON_OPTIONS",
                                  "IMAGE_MAINMENU_BUTTON_SCORES", "IMAGE_MAINMENU_BUTTON_QUIT"};
  b->Anim = GuiImage(kStrips[id]);
  if (!b->Anim) b->Anim = MakeButtonStrip(220, 80);
  b->Update(0);
  Buttons.push_back(b);
}

TPhysButtonRef TMainMenu::ButtonAt(float px, float py) const {
  for (const auto& b : Buttons)
    if (b->Contains(px, py)) return b;
  return nullptr;
}

void TMainMenu::RefreshGreeting() {
  const std::string name = MenuProfileName();
  UserText = name.empty() ? " " : GuiText(10, "Hello,") + " " + name + "!" + "\\n" + GuiText(17, "");
}

void TMainMenu::ShowTexts(int on) {
  HelpVisible = on;
  UserVisible = on;
  if (UserLink) UserLink->SetHided(on ? 0 : 1);
}

void TMainMenu::AskQuit() {
  ShowMessageBox(1, shared_from_this(), GuiText(23, "Do you really want to quit?"), 2, "IMAGE_GUI_BT_YES",
                 "IMAGE_GUI_BT_NO", 0);
}

void TMainMenu::UserInput() {
  // Nothing is taken while the menu fades out after a choice.
  if (MainMenuUpdater.IsHiding()) {
    KeyHit(KEY_ESCAPE);
    return;
  }
  if (KeyHit(KEY_ESCAPE)) {
    AskQuit();
    return;
  }
  if (!UserInputEnabled) return;
  const float px = G_Mouse.x - SceneX(), py = G_Mouse.y;
  for (auto& b : Buttons) {
    if (b->isOver) b->wasOver = 1;
    b->isOver = 0;
    b->isDown = 0;
  }
  SelectedButton = ButtonAt(px, py);
  if (SelectedButtonOld && SelectedButtonOld != SelectedButton) SelectedButtonOld->Hit = 0;
  if (!SelectedButton) {
    HelpText = " ";
    for (auto& b : Buttons) b->Hit = 0;
    SelectedButtonOld.reset();
  } else {
    SelectedButton->isOver = 1;
    static const int kHints[] = {0, 11, 12, 13, 14};
    static const char* kHintFallback[] = {"", "Start the game", "Sound, music and screen", "The best players",
                                          "Leave the game"};
    const int id = SelectedButton->ID;
    if (id >= 1 && id <= 4) HelpText = GuiText(kHints[id], kHintFallback[id]);
    SelectedButtonOld = SelectedButton;
    // A press must start on the sign and end on it; moving off clears it,
    // so coming back before the release does not press it.
    TPhysButtonRef b = SelectedButton;
    if (G_Mouse.Bt1Hit) b->Hit = 1;
    if (G_Mouse.Bt1Down && b->Hit) {
      b->Hit = 2;
      b->isDown = 1;
    }
    if (!G_Mouse.Bt1Down && G_Mouse.Bt1Up && b->Hit == 2) {
      b->Hit = 0;
      G_Mouse.Bt1Up = 0;
      PressButton(b);
    }
  }
  G_Mouse.Bt1Up = 0;

  // The eye peeks once each time the pointer comes into its corner.
  const bool inEye = px >= 685 && px <= 772 && py >= 500 && py <= 593;
  if (Eye) {
    if (inEye && !EyeShoot) {
      EyeShoot = 1;
      Eye->Frame = 0;
      Eye->Paused = 0;
      Eye->UpdTime = G_Now;
    } else if (!inEye && EyeShoot && Eye->Paused) {
      EyeShoot = 0;
    }
  }
}

void TMainMenu::PressButton(const TPhysButtonRef& b) {
  if (!b) return;
  GuiPlaySound(SOUND_BT_CLICK_ID, 0);
  switch (b->ID) {
    case Button_START_ID: {
      TGameData* d = MenuPlayerData();
      if (!d || d->Level < 2) {
        ShowGameSelect(1, shared_from_this());
      } else {
        PressedID = Button_START_ID;
        ShowTexts(0);
        StartHiding();
      }
      break;
    }
    case Button_SCORES_ID:
      // The dialog covers the signs: the hint and greeting wait until the
      // menu runs again (as for the player list).
      ShowTexts(0);
      UserInputEnabled = 0;
      if (G_MenuLinks.ShowScores) G_MenuLinks.ShowScores();
      else LogWrite("the score table is not part of this build", LOG_WARNING);
      break;
    case Button_OPTIONS_ID:
      ShowTexts(0);
      UserInputEnabled = 0;
      if (G_MenuLinks.ShowOptions) G_MenuLinks.ShowOptions(0);
      else LogWrite("the options are not part of this build", LOG_WARNING);
      break;
    case Button_QUIT_ID:
      AskQuit();
      break;
  }
}

void TMainMenu::DePress(int code) {
  switch (code) {
    case USER_LINK_ID:
      if (MainMenuUpdater.IsHiding()) return;
      ShowTexts(0);
      UserInputEnabled = 0;
      if (G_OpenPlayerListHook) G_OpenPlayerListHook();
      break;
    case QUIT_YES:
      PressedID = QUIT_YES;
      ShowTexts(0);
      StartHiding();
      UserInputEnabled = 0;
      StopMusic();
      break;
    case Button_LEVEL_ID:
      PressedID = Button_LEVEL_ID;
      ShowTexts(0);
      StartHiding();
      break;
    case QUIT_NO:
      G_Mouse.Flush();
      FlushMouse();
      break;
  }
}

void TMainMenu::ActOnPressed() {
  const int id = PressedID;
  PressedID = 0;
  MainMenuUpdater.Death = 0;
  MainMenuUpdater.state = 0;
  if (id == QUIT_YES) {
    ExitGame();
    return;
  }
  if (id == Button_START_ID) {
    LogWrite("Player: " + MenuProfileName());
    TGameData* d = MenuPlayerData();
    if (!d || d->Level < 2) {
      if (d) EraseGame(*d);
      if (G_Game && d) d->GameMode = G_Game->GameMode;
      StartNewCampaign();
    } else {
      if (!ShowScreen(TScreen::Map)) {
        // No map in this build: straight on with the campaign.
        MenuStartLevel(std::max(1, d->Level), d->GameMode, false);
      }
    }
    return;
  }
  if (id == Button_LEVEL_ID) {
    SetHided(1);
    ShowLevelSelect(1);
  }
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
  Creatures.erase(std::remove_if(Creatures.begin(), Creatures.end(), [](const auto& c) { return c->death != 0; }),
                  Creatures.end());
}

void TMainMenu::Update(float dt) {
  if (!Visible) return;
  TWidgetRef keep = shared_from_this();
  UpdateMusic(dt);
  MainMenuUpdater.Update(dt);
  const bool hasProfile = MenuHasProfile();
  if (!hasProfile) {
    UserInputEnabled = 0;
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
    RefreshGreeting();
    ShowTexts(1);
  }
  if (G_DebugMode && hasProfile && KeyHit(67)) {
    LogWrite("Game complete cheat");
    if (TGameData* d = MenuPlayerData()) d->GameCompleted = 1;
    if (G_MenuLinks.SaveProfile) G_MenuLinks.SaveProfile();
    else if (G_GameHooks.SaveProfile) G_GameHooks.SaveProfile();
  }
  if (MainMenuUpdater.IsHiding() && MainMenuUpdater.IsDeath()) {
    ActOnPressed();
    return;
  }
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
    Force->x = (int)(G_Mouse.x - SceneX());
    Force->y = (int)G_Mouse.y;
  }
  if (G_Now - ZeppelinGenTime > ZeppelinGenSpeed) {
    ZeppelinGenTime = G_Now;
    if (Rand(0, 10) == 10 && !Zeppelin) Zeppelin = TMenuZeppelin::Create();
  }
  if (G_Now > CloudGenTime) {
    CloudGenTime = G_Now + CloudGenSpeed;
    if (Rand(0, 10) == 10) {
      TCloud::Create(-150, (float)Rand(20, 260), Rand(0, 2) == 0 ? 1 : 0, 0);
      TCloud::SortClouds();
      if (!Zeppelin) Zeppelin = TMenuZeppelin::Create();
    }
  }
  if (Eye && EyeShoot) Eye->Update();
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
  for (const auto& g : {LeftRope, RightRope}) {
    if (!g) continue;
    for (auto* c = g->frstc.get(); c; c = c->nxt.get()) {
      if (!c->p1 || !c->p2) continue;
      const float x1 = c->p1->x, y1 = c->p1->y, x2 = c->p2->x, y2 = c->p2->y;
      const float dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dx * dx + dy * dy);
      if (len < 0.5f) continue;
      const float nx = -dy / len * 4, ny = dx / len * 4;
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
  if (Sky) TileImage(Sky, 0, 0);
  else {
    SetColor(0x8F, 0xD3, 0xF4);
    DrawRect(0, 0, (float)G_VirtualWidth, (float)G_VirtualHeight);
    SetColor(255, 255, 255);
  }
  SetOrigin(ox + SceneX(), oy);
  if (Zeppelin && Zeppelin->scale != 1) Zeppelin->Draw();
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
    DrawImage(Light, 240, 220);
  }
  DrawRopes();
  for (auto& b : Buttons) b->Draw();
  Logo.Draw();
  if (Eye && Eye->Image) DrawImage(Eye->Image, 713, 542, std::min(Eye->Frame, Eye->Image->Frames() - 1));
  for (auto& c : Creatures) c->Draw();
  // The front layers are swaying pieces of the scene picture itself: drawn
  // in its own colours (a grey tint would show them as dark patches).
  TPolyAnim::DrawAnim(2);
  TPolyAnim::DrawAnim(3);
  if (LogoPortal) DrawImage(LogoPortal, 10, 590.0f - LogoPortal->Height());
  {
    TGraphicsStateGuard g2;
    TImageFontRef help = GuiFont("FONT_HELP");
    SetImageFont(help);
    SetColor(240, 240, 240);
    DrawText(G_VersionText, 790 - TextWidth(G_VersionText), 575);
    // The hint and the greeting, centred under the signs. A sign's hint
    // takes the greeting's place while the pointer is on the sign (the two
    // would overlap), and gets the width to stay on one line.
    SetColor(255, 255, 255);
    const bool hint = HelpVisible && HelpText.find_first_not_of(' ') != std::string::npos;
    if (hint) {
      SetImageFont(GuiFont("FONT_HI"));
      if (IsFallbackFont(GetImageFont())) SetColor(0xFF, 0xF4, 0xD6);
      DrawTextWrapped(100, 490, HelpText, 600, 1, 1);
    } else if (UserVisible && !UserText.empty()) {
      SetImageFont(GuiFont("FONT_POPUP"));
      SetColor(255, 255, 255);
      DrawTextWrapped(250, 500, UserText, 300, 1, 1);
    }
  }
  if (G_Fade) G_Fade->Draw();
}

TMainMenuRef MainMenuScreen() {
  static TMainMenuRef menu;
  if (!menu) menu = std::make_shared<TMainMenu>();
  return menu;
}

// ---------------------------------------------------------------------------
// TGameSelect

std::shared_ptr<TGameSelect> ShowGameSelect(int fromMainMenu, const TWidgetRef& owner) {
  auto d = std::make_shared<TGameSelect>();
  d->MainMenu = fromMainMenu;
  d->Owner = owner;
  TImageRef panel = GuiImage("IMAGE_MAINMENU_MODE_FRAME");
  d->SetImage(panel ? panel : MakePanel(260, 220));
  d->Fadeable = 1;
  d->SetPosition((float)(G_VirtualCentreX - d->_width / 2), (float)-d->_height);
  G_WidgetManager.AddWidget(d);
  d->StartShow();
  return d;
}

void TGameSelect::AddedToManager() {
  TWidgetRef self = shared_from_this();
  BUTTON_NORMAL = CreateStripButton("IMAGE_MAINMENU_BUTTON_NORMAL", BUTTON_NORMAL_ID, self, 200, 46);
  BUTTON_RELAXED = CreateStripButton("IMAGE_MAINMENU_BUTTON_RELAXED", BUTTON_RELAXED_ID, self, 200, 46);
  BUTTON_LEVEL = CreateStripButton("IMAGE_MAINMENU_BUTTON_LEVEL", BUTTON_LEVEL_ID, self, 200, 46);
  TImageRef cross = GuiImage("IMAGE_GUI_Cross");
  BUTTON_CROSS = CreateButton(0, 0, cross, cross ? "" : "x", BUTTON_CROSS_ID, self, 2, 2);
  BUTTON_CROSS->OverImage = GuiImage("IMAGE_GUI_Cross_ON");
  if (!cross) {
    BUTTON_CROSS->SetAnim(MakeButtonStrip(36, 36));
    BUTTON_CROSS->Font = GuiFont("FONT_POPUP");
  }
  for (const auto& b : {BUTTON_NORMAL, BUTTON_RELAXED, BUTTON_LEVEL, BUTTON_CROSS}) G_WidgetManager.AddWidget(b);
  PlaceButtons();
}

void TGameSelect::PlaceButtons() {
  if (BUTTON_NORMAL) BUTTON_NORMAL->SetPosition(_x + 29, _y + 46);
  if (BUTTON_RELAXED) BUTTON_RELAXED->SetPosition(_x + 29, _y + 96);
  if (BUTTON_LEVEL) BUTTON_LEVEL->SetPosition(_x + 29, _y + 146);
  if (BUTTON_CROSS) BUTTON_CROSS->SetPosition(_x + 220, _y - 3);
}

void TGameSelect::HandleKeys() {
  const int esc = KeyHit(KEY_ESCAPE);
  if (esc && Settled()) DePress(BUTTON_CROSS_ID);
}

void TGameSelect::DePress(int code) {
  if (closed_ || (Updater && Updater->IsHiding())) return;
  if (code == BUTTON_NORMAL_ID || code == BUTTON_RELAXED_ID) {
    TWidgetRef owner = Owner.lock();
    if (MainMenu) {
      if (auto menu = std::dynamic_pointer_cast<TMainMenu>(owner)) {
        menu->PressedID = TMainMenu::Button_START_ID;
        menu->ShowTexts(0);
        menu->StartHiding();
      }
    } else if (owner) {
      owner->DePress(kMapNewGameFromSelect);
    }
  }
  TDialogStatic::DePress(code);
}

void TGameSelect::DeliverResult() {
  if (!G_Game) return;
  if (PressedID == BUTTON_NORMAL_ID) G_Game->GameMode = NORMAL;
  if (PressedID == BUTTON_RELAXED_ID) G_Game->GameMode = RELAXED;
  if (PressedID == BUTTON_LEVEL_ID) {
    if (auto owner = Owner.lock()) owner->DePress(MainMenu ? TMainMenu::Button_LEVEL_ID : -1);
  }
  if (TGameData* d = MenuPlayerData()) d->GameMode = G_Game->GameMode;
}

void TGameSelect::RemovedFromManager() {
  if (removed_) return;
  removed_ = true;
  closed_ = true;
  for (const auto& b : {BUTTON_NORMAL, BUTTON_RELAXED, BUTTON_LEVEL, BUTTON_CROSS}) RemoveControl(b);
}

// ---------------------------------------------------------------------------

void StartNewCampaign() {
  const int mode = G_Game ? G_Game->GameMode : NORMAL;
  if (TGameData* d = MenuPlayerData()) {
    d->Level = 1;
    d->Stage = 1;
    d->GameMode = mode;
  }
  if (ShowScreen(TScreen::Comics)) return;
  MenuStartLevel(1, mode, false);
}

}  // namespace velmora
