/*
 * The world map screen. Each TIsland circles slowly around its start point, glows while hovered,
 * and unrolls a scroll label. TMapMode is a single kept widget: SetHided(0) builds the islands,
 * clouds, sky images and day cycle and starts the music, and SetHided(1) clears all of these
 * again. Every frame, Update moves the panel, the islands, the visuals, the cloud spawner and the
 * day, then reads input. A press only records PressedID and starts the fade-out; Finish acts on it
 * once the fade covers the screen. Draw registers the hoverable island's collision bit, and
 * IslandAt reads that bit on the next input pass.
 */
#include "menus/world_map.h"

#include <algorithm>
#include <cmath>

#include "content/log.h"
#include "content/res_manager.h"
#include "effects/cloud.h"
#include "effects/visuals.h"
#include "game/game.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "gui/gui_common.h"
#include "gui/gui_faces.h"
#include "gui/message_box.h"
#include "menus/game_select.h"
#include "menus/level_select.h"
#include "menus/main_menu.h"
#include "menus/menus_install.h"
#include "menus/profile.h"
#include "platform/collision.h"
#include "platform/graphics_state.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/screens.h"
#include "shell/sound.h"

namespace velmora {

namespace {

constexpr float kPi = 3.14159265f;
// Converts degrees to radians for the island orbit.
float Rad(float d) { return d * kPi / 180.0f; }


// The screen fade lives in the visuals list, which the map updates once a
// frame.
void EnsureFade() {
  // The fade is made once and then reused by every show and hide.
  if (!G_Fade) {
    G_Fade = std::make_shared<TFade>();
    G_Fade->Constant = 1;
  }
  // Added back whenever the visuals list no longer holds it.
  if (!G_VisualsList.Contains(G_Fade.get())) AddVisual(G_Fade);
}

}  // namespace

// ---------------------------------------------------------------------------
// Islands

std::shared_ptr<TIsland> TIsland::Create(int kind, int villageKind) {
  auto i = std::make_shared<TIsland>();
  i->kind = kind;
  i->scroll = GuiImage("IMAGE_MAP_SCROLL");
  if (kind == 1) {
    i->img = GuiImage("IMAGE_MAP_ISLAND1");
    i->label = GuiImage("IMAGE_MAP_YELLOWROCKS");
    i->startX = 200;
    i->startY = 300;
    i->radius = 5;
    i->speed = 0.5f;
    i->scale = 0.8f;
  } else {
    // Only villageKind 2 picks the open picture of the snow island.
    i->img = GuiImage(villageKind == 2 ? "IMAGE_MAP_ISLAND2_OPEN" : "IMAGE_MAP_ISLAND2");
    i->label = GuiImage("IMAGE_MAP_SNOWBALL");
    i->startX = 590;
    i->startY = 310;
    i->radius = 5;
    i->speed = 0.3f;
    i->scale = 0.9f;
  }
  // Kind 1 takes collision bit 2; any other kind takes bit 4.
  i->id = (int)kIslandBit[kind == 1 ? 1 : 2];
  // A random start angle keeps the islands out of step with each other.
  i->angle = (float)Rand(0, 360);
  i->time = G_Now;
  // Update(0) computes the first position without turning the angle or changing the glow.
  i->Update(0);
  return i;
}

std::shared_ptr<TIsland> TIsland::Create2(const TImageRef& image, float sx, float sy, float r, float sp) {
  auto i = std::make_shared<TIsland>();
  i->img = image;
  i->startX = sx;
  i->startY = sy;
  i->radius = r;
  i->speed = sp;
  i->angle = (float)Rand(0, 360);
  i->time = G_Now;
  i->Update(0);
  return i;
}

void TIsland::Update(float dt) {
  // The glow moves by 0.03 per unit of dt, capped at 0.6; at dt 1 it takes 20 updates to go from 0
  // to 0.6.
  if (hovered) alpha = std::min(0.6f, alpha + 0.03f * dt);
  else alpha = std::max(0.0f, alpha - 0.03f * dt);
  // The island moves on a circle around its start point. Angle 0 puts it radius above the start
  // point and 90 puts it to the right; a negative speed turns it the other way, and the angle is
  // kept within [0, 360).
  currentX = startX + std::sin(Rad(angle)) * radius;
  CurrentY = startY - std::cos(Rad(angle)) * radius;
  angle += speed * dt;
  while (angle >= 360) angle -= 360;
  while (angle < 0) angle += 360;
}

void TIsland::Draw(float ox, float oy, uint32_t hitLayer) {
  if (!img) return;
  TGraphicsStateGuard guard;
  SetOrigin(ox, oy);
  SetScale(scale, scale);
  DrawImage(img, currentX, CurrentY);
  // The collision entry carries the island's kind as its tag.
  if (hitLayer) CollideImage(img, currentX, CurrentY, 0, hitLayer, kind);
  // A second, additive pass of the same picture draws the hover glow.
  if (alpha > 0) {
    SetBlend(LIGHT);
    SetAlpha(alpha);
    DrawImage(img, currentX, CurrentY);
  }
}

void TIsland::DrawLabel() {
  // For 500 ms nothing changes, then the scroll advances one frame every 60 ms up to its last
  // frame. With 10 frames, age 1000 gives frame 8, the second-to-last, where the label first
  // shows. Without a scroll image, frames is 1 and the label shows at once.
  const int age = G_Now - time;
  int frames = scroll ? scroll->Frames() : 1;
  int frame = 0;
  if (age > 500) frame = std::min(frames - 1, (age - 500) / 60);
  if (scroll) DrawImage(scroll, startX, startY - 175, frame);
  if (label && frame >= frames - 2) DrawImage(label, startX, startY - 175);
}

// ---------------------------------------------------------------------------
// TMapMode

TMapMode::TMapMode() {
  Clip = TClip::NONE;
  // The map handles the mouse itself in UserInput.
  MouseSensetive = 0;
}

TMapModeRef MapScreen() {
  static TMapModeRef map;
  // Made on first call and kept for the rest of the program.
  if (!map) map = std::make_shared<TMapMode>();
  return map;
}

void TMapMode::AddedToManager() {
  Resize(0, 0, G_VirtualWidth, G_VirtualHeight);
  TWidgetRef self = shared_from_this();
  // The panel and buttons are made only once; later additions re-register just those the manager
  // no longer holds.
  if (!Back) {
    TImageRef panel = GuiImage("IMAGE_MAP_BACK");
    // The panel starts at y 706, the lower end of the range StartShow's updater moves it through.
    Back = CreateImageWidget(panel ? panel : MakePanel(480, 106), G_CanvasOffsetX + 160.0f, 706, 0);
    Button_CONTINUE = CreateStripButton("IMAGE_MAP_BT_CONTINUE", Button_CONTINUE_ID, self, 150, 46);
    Button_NEWGAME = CreateStripButton("IMAGE_MAP_BT_NEWGAME", Button_NEWGAME_ID, self, 150, 46);
    Button_MAINMENU = CreateStripButton("IMAGE_MAP_BT_MAINMENU", Button_MAINMENU_ID, self, 150, 46);
  }
  for (const TWidgetRef& w : std::initializer_list<TWidgetRef>{Back, Button_CONTINUE, Button_NEWGAME, Button_MAINMENU})
    if (!G_WidgetManager.Contains(w.get())) G_WidgetManager.AddWidget(w);
  // SetHided(0) restarts the day at MORNING2 later on.
  Day.Begin(EVENING2, G_Now);
  Day.NextDayTime(G_Now);
  PlaceButtons();
}

void TMapMode::RemovedFromManager() {
  for (const TWidgetRef& w : std::initializer_list<TWidgetRef>{Back, Button_CONTINUE, Button_NEWGAME, Button_MAINMENU})
    if (w && G_WidgetManager.Contains(w.get())) G_WidgetManager.RemoveWidget(w);
  // Leaving the map always restores the arrow cursor.
  G_Mouse.Init(CURSOR_ARROW, "IMAGE_GUI_CURSOR_01", 1);
}

void TMapMode::PlaceButtons() {
  if (!Back) return;
  // The buttons are placed relative to the panel: CONTINUE above it, MAINMENU and NEWGAME below
  // it, at its left and right.
  const float bx = Back->_x, by = Back->_y;
  if (Button_CONTINUE) Button_CONTINUE->SetPosition(bx + 165, by - 50);
  if (Button_MAINMENU) Button_MAINMENU->SetPosition(bx, by + 43);
  if (Button_NEWGAME) Button_NEWGAME->SetPosition(bx + 331, by + 43);
}

void TMapMode::SetHided(int h) {
  TWidget::SetHided(h);
  for (const TWidgetRef& w : std::initializer_list<TWidgetRef>{Back, Button_CONTINUE, Button_NEWGAME, Button_MAINMENU})
    if (w) w->SetHided(h);
  // Hiding drops the islands and clouds and clears the island bits, so a hidden map has nothing
  // left to hit.
  if (h) {
    Island1.reset();
    Island2.reset();
    BackIsland1.reset();
    BackIsland2.reset();
    // The main menu, when it takes over, has already made its own clouds.
    if (!(CurrentScreenKind() == TScreen::MainMenu && CurrentScreen().get() != this)) {
      for (auto it = G_VisualsList.begin(); it.Valid(); it.Next())
        if (dynamic_cast<TCloud*>(&*it)) it.Value()->Death = 1;
      TVisuals::UpdateVisuals(0);
    }
    ResetCollisions(kIslandBit[1] | kIslandBit[2]);
    G_Mouse.Init(CURSOR_ARROW, "IMAGE_GUI_CURSOR_01", 1);
    cursorHand_ = 0;
    return;
  }
  // The Map scope is loaded only when its images are absent and the scope has entries.
  if (G_ResManager && !G_ResManager->GetRes("IMAGE_MAP_ISLAND1") && G_ResManager->CountScope("Map") > 0)
    G_ResManager->LoadScope("Map");
  // Any clouds already present, such as the main menu's, are flagged to die before the map makes
  // its own.
  for (auto it = G_VisualsList.begin(); it.Valid(); it.Next())
    if (dynamic_cast<TCloud*>(&*it)) it.Value()->Death = 1;
  TVisuals::UpdateVisuals(0);
  G_Mouse.Show();
  if (MenuHasProfile() && G_MenuLinks.ReloadHeader) G_MenuLinks.ReloadHeader();
  TGameData* d = MenuPlayerData();
  // Only a saved island 2 gives VillageKind 2; no player data gives 1.
  VillageKind = (d && d->Island == 2) ? 2 : 1;
  Island1 = TIsland::Create(1, VillageKind);
  Island2 = TIsland::Create(2, VillageKind);
  BackIsland1 = TIsland::Create2(GuiImage("IMAGE_MAP_BACK_ISLAND1"), 580, 180, 5, -0.3f);
  BackIsland2 = TIsland::Create2(GuiImage("IMAGE_MAP_BACK_ISLAND2"), 480, 450, 3, 0.3f);
  Completed = GuiImage("IMAGE_COMPLETED");
  Sky = GuiImage("IMAGE_SKY");
  Night_Sky = GuiImage("IMAGE_NIGHT_SKY");
  // The loop runs n + 1 times and makes four clouds per pass: three with third argument 0, and one
  // at height 170 with 1.
  const int n = Rand(15, 20);
  for (int i = 0; i <= n; ++i) {
    TCloud::Create((float)Rand(-100, 800), -50, 0, 0);
    TCloud::Create((float)Rand(-100, 800), 0, 0, 0);
    TCloud::Create((float)Rand(-100, 800), 170, 0, 0);
    TCloud::Create((float)Rand(-100, 800), 170, 1, 0);
  }
  TCloud::SortClouds();
  // The first extra cloud comes CloudGenSpeed (2000) ms after opening.
  CloudGenTime = G_Now + CloudGenSpeed;
  VillageTime = G_Now;
  Day.Begin(MORNING2, G_Now);
  Day.NextDayTime(G_Now);  // opens at DAY
  Day.TimeStop = 0;
  // Clearing these stops a press or fade-out from an earlier visit from carrying over.
  PressedID = 0;
  Hiding = 0;
  StartShow();
  PlayMusic("MUSIC_MAP", 1);
  LogWrite("Map", LOG_DIVIDER, "message");
}

void TMapMode::StartShow() {
  EnsureFade();
  // The fade steps by -0.038 here; StartHiding runs it the other way, and Update calls Finish once
  // its alpha reaches 1.
  G_Fade->Init(1, -0.038f, 1);
  if (!Back) return;
  // The updater moves the panel's y between 706 and 494.
  Back->_y = 706;
  Updater = TWidgetUpdater::Create(Back.get(), 0);
  Updater->y = 1;
  Updater->pos0 = 494;
  Updater->pos1 = 706;
  Updater->accel0 = 0.4f;
  Updater->accel1 = 0.5f;
  Updater->Dir = -1;
  Updater->StartShow(4.0f, 0.6f, 0.1f);
}

void TMapMode::StartHiding() {
  // The guard keeps a second press from restarting the fade-out.
  if (Hiding) return;
  Hiding = 1;
  EnsureFade();
  G_Fade->Init(0, 0.038f, 1);
  if (Updater) Updater->StartHiding();
}

void TMapMode::DePress(int id) {
  if (Hiding) return;
  TGameData* d = MenuPlayerData();
  switch (id) {
    case Button_NEWGAME_ID:
      // The game-select dialog reports a new campaign back as kMapNewGameFromSelect.
      ShowGameSelect(0, shared_from_this());
      return;
    case kMapNewGameFromSelect:
      // A new campaign chosen in the game-mode dialog: progress erased.
      if (d) {
        // EraseGame clears the progress, but the chosen game mode is kept and the level is set
        // back to 1.
        const int mode = d->GameMode;
        EraseGame(*d);
        d->GameMode = mode;
        d->Level = 1;
      }
      // Recorded as NEWGAME, so Finish starts the new campaign.
      PressedID = Button_NEWGAME_ID;
      StartHiding();
      return;
    case Button_CONTINUE_ID:
      PressedID = id;
      StartHiding();
      return;
    // MAINMENU and every other id also just record the press; Finish decides where to go.
    default:
      PressedID = id;
      StartHiding();
      return;
  }
}

TIslandRef TMapMode::IslandAt(float x, float y) const {
  // Only the current campaign's island bit is tested. Draw sets that bit, so the test uses the
  // last drawn frame.
  const uint32_t bit = kIslandBit[VillageKind == 2 ? 2 : 1];
  if (CollidePoint(x, y, bit).empty()) return nullptr;
  return VillageKind == 2 ? Island2 : Island1;
}

void TMapMode::UserInput() {
  // No island counts as hovered while the map is fading out.
  TIslandRef over = Hiding ? nullptr : IslandAt(G_Mouse.x, G_Mouse.y);
  // Over another widget (the panel, a button) the island is not hovered.
  TWidgetRef top = G_WidgetManager.WidgetAt((int)G_Mouse.x, (int)G_Mouse.y);
  if (top && top.get() != this) over = nullptr;
  for (const auto& i : {Island1, Island2})
    if (i) i->hovered = (i == over) ? 1 : 0;
  // The cursor is swapped only when the hover state changes; cursorHand_ records which cursor is
  // set.
  if (over && !cursorHand_) {
    G_Mouse.Init(CURSOR_HAND, "IMAGE_GUI_CURSOR_02", 2);
    cursorHand_ = 1;
  } else if (!over && cursorHand_) {
    G_Mouse.Init(CURSOR_ARROW, "IMAGE_GUI_CURSOR_01", 1);
    cursorHand_ = 0;
  }
  if (over && G_Mouse.Bt1Up) {
    // Clearing Bt1Up keeps this release from reaching any other handler; the click counts as
    // CONTINUE.
    G_Mouse.Bt1Up = 0;
    GuiPlaySound(SOUND_BT_CLICK_ID, 0);
    DePress(Button_CONTINUE_ID);
  }
  if (!Hiding && KeyHit(KEY_ESCAPE)) DePress(Button_MAINMENU_ID);
}

void TMapMode::Update(float dt) {
  if (!Visible) return;
  // Finish can hide the map or switch screens, so this reference keeps the map alive to the end of
  // the method.
  TWidgetRef keep = shared_from_this();
  if (Updater) Updater->Update(dt);
  for (const auto& i : {Island1, Island2, BackIsland1, BackIsland2})
    if (i) i->Update(dt);
  TVisuals::UpdateVisuals(dt);
  // Run every frame, so the buttons follow the panel while the updater moves it.
  PlaceButtons();
  if (G_Now > CloudGenTime) {
    // Every CloudGenSpeed ms, each of four heights from 0 to 300 may get a new cloud entering from
    // x -100, each decided by its own Rand roll.
    CloudGenTime = G_Now + CloudGenSpeed;
    if (Rand(0, 1) == 0) TCloud::Create(-100, 0, 0, 1);
    if (Rand(0, 2) == 0) TCloud::Create(-100, 100, 1, 0);
    if (Rand(0, 1) == 0) TCloud::Create(-100, 200, 0, 1);
    if (Rand(0, 2) == 0) TCloud::Create(-100, 300, 1, 0);
    TCloud::SortClouds();
  }
  Day.Advance(G_Now);
  UserInput();
  // The screen changes only once the fade fully covers the map.
  if (Hiding && G_Fade && G_Fade->alpha >= 1) Finish();
}

void TMapMode::Finish() {
  const int id = PressedID;
  // Cleared first, so the map starts with no pending press when shown again.
  PressedID = 0;
  Hiding = 0;
  TGameData* d = MenuPlayerData();
  switch (id) {
    case Button_CONTINUE_ID:
      if (ShowScreen(TScreen::Village)) return;
      // No village in this build: on with the next level of the campaign.
      MenuStartLevel(d ? std::max(1, d->Level) : 1, d ? d->GameMode : NORMAL, false);
      return;
    case Button_MAINMENU_ID:
      ShowScreen(TScreen::MainMenu);
      return;
    case Button_NEWGAME_ID:
      // The map is hidden first, so its islands, clouds and hit bits are gone before the next
      // screen starts.
      SetHided(1);
      StartNewCampaign();
      return;
    default:
      // Any other press leads to level select.
      SetHided(1);
      ShowLevelSelect(0);
      return;
  }
}

void TMapMode::Draw() {
  TGraphicsStateGuard guard;
  float ox = 0, oy = 0;
  GetOrigin(ox, oy);
  SetViewport(0, 0, G_VirtualWidth, G_VirtualHeight);
  SetBlend(ALPHA);
  // The sky image is tinted with the day colour; without it, the tint fills a rectangle instead.
  Day.DayColor.Set();
  if (Sky) {
    TileImage(Sky, 0, 0);
  } else {
    DrawRect(0, 0, (float)G_VirtualWidth, (float)G_VirtualHeight);
  }
  // The day cycle's star alpha fades in an additive night sky over the day sky.
  const float stars = Day.StarsAlpha(G_Now);
  if (Night_Sky && stars > 0) {
    TGraphicsStateGuard g2;
    SetBlend(LIGHT);
    SetColor(255, 255, 255);
    SetAlpha(stars);
    TileImage(Night_Sky, 0, 0);
  }
  SetColor(255, 255, 255);
  const float sx = ox + G_CanvasOffsetX;
  // Bits are cleared every frame before the island that can be hovered registers again.
  ResetCollisions(kIslandBit[1] | kIslandBit[2]);
  if (BackIsland2) BackIsland2->Draw(sx, oy, 0);
  // First cloud layer is tinted with the village colour and drawn between the back island and the
  // two main islands.
  auto village = std::make_shared<TColor>(Day.VillageColor);
  TCloud::SetCloudsColor(village);
  TCloud::DrawClouds(0, sx, oy);
  // Bit 0 while hiding, so no island can be hit during the fade-out.
  const uint32_t bit = Hiding ? 0 : kIslandBit[VillageKind == 2 ? 2 : 1];
  if (Island2) Island2->Draw(sx, oy, VillageKind == 2 ? bit : 0);
  if (Island1) Island1->Draw(sx, oy, VillageKind == 1 ? bit : 0);
  SetOrigin(sx, oy);
  // Once the campaign is on island 2, island 1 carries the completed mark.
  if (VillageKind == 2 && Completed && Island1) DrawImage(Completed, Island1->startX, Island1->startY);
  // Second cloud layer is untinted over the islands, then the labels; the fade is drawn last, over
  // everything.
  TCloud::SetCloudsColor(nullptr);
  TCloud::DrawClouds(1, sx, oy);
  SetOrigin(sx, oy);
  if (Island1) Island1->DrawLabel();
  if (Island2) Island2->DrawLabel();
  if (G_Fade) G_Fade->Draw();
}

}  // namespace velmora
