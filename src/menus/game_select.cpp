/*
 * The new-game dialog, opened over the main menu or the world map. It slides in from above the
 * screen with four buttons. Normal or relaxed makes the owner act at once: the main menu starts
 * hiding, or the map gets kMapNewGameFromSelect. The base dialog then closes. In DeliverResult,
 * the chosen mode goes to G_Game and to the menu player's data, and a Level press goes back to the
 * owner. StartNewCampaign resets the player to level 1 and starts the intro comic or the level.
 */
#include "menus/game_select.h"

#include "game/game.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "gui/gui_common.h"
#include "gui/gui_faces.h"
#include "gui/message_box.h"
#include "menus/main_menu.h"
#include "menus/menus_install.h"
#include "menus/profile.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/screens.h"

namespace velmora {

std::shared_ptr<TGameSelect> ShowGameSelect(int fromMainMenu, const TWidgetRef& owner) {
  auto d = std::make_shared<TGameSelect>();
  d->MainMenu = fromMainMenu;
  d->Owner = owner;
  TImageRef panel = GuiImage("IMAGE_MAINMENU_MODE_FRAME");
  // Without the frame picture, a plain 260 by 220 panel is used.
  d->SetImage(panel ? panel : MakePanel(260, 220));
  d->Fadeable = 1;
  // Centred horizontally and placed one panel height above the top, so it can slide in.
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
  // With no cross picture, the button shows an "x" label on a 36 by 36 strip, in the popup font.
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
  // Escape works like the cross, but only after the slide-in has settled.
  if (esc && Settled()) DePress(BUTTON_CROSS_ID);
}

void TGameSelect::DePress(int code) {
  // Ignored once closed or while sliding out.
  if (closed_ || (Updater && Updater->IsHiding())) return;
  if (code == BUTTON_NORMAL_ID || code == BUTTON_RELAXED_ID) {
    TWidgetRef owner = Owner.lock();
    if (MainMenu) {
      if (auto menu = std::dynamic_pointer_cast<TMainMenu>(owner)) {
        // The main menu is sent down its Start path: its texts are hidden and it slides out.
        menu->PressedID = TMainMenu::Button_START_ID;
        menu->ShowTexts(0);
        menu->StartHiding();
      }
    } else if (owner) {
      // From the map, the owner gets the map's new-game code.
      owner->DePress(kMapNewGameFromSelect);
    }
  }
  // Every code, including Level and the cross, also reaches the base dialog.
  TDialogStatic::DePress(code);
}

void TGameSelect::DeliverResult() {
  if (!G_Game) return;
  if (PressedID == BUTTON_NORMAL_ID) G_Game->GameMode = NORMAL;
  if (PressedID == BUTTON_RELAXED_ID) G_Game->GameMode = RELAXED;
  if (PressedID == BUTTON_LEVEL_ID) {
    // Level opens the level select through the owner: the main menu's Level id, or -1 on the map.
    if (auto owner = Owner.lock()) owner->DePress(MainMenu ? TMainMenu::Button_LEVEL_ID : -1);
  }
  // Runs for every button, including the cross, so the player's saved mode always matches G_Game.
  if (TGameData* d = MenuPlayerData()) d->GameMode = G_Game->GameMode;
}

void TGameSelect::RemovedFromManager() {
  if (removed_) return;
  removed_ = true;
  // Marks the dialog closed so that later presses are ignored.
  closed_ = true;
  for (const auto& b : {BUTTON_NORMAL, BUTTON_RELAXED, BUTTON_LEVEL, BUTTON_CROSS}) RemoveControl(b);
}

// ---------------------------------------------------------------------------

void StartNewCampaign() {
  // NORMAL is used when no game exists.
  const int mode = G_Game ? G_Game->GameMode : NORMAL;
  if (TGameData* d = MenuPlayerData()) {
    d->Level = 1;
    d->Stage = 1;
    d->GameMode = mode;
  }
  // When the comic screen is installed it takes over; otherwise level 1 starts directly.
  if (ShowScreen(TScreen::Comics)) return;
  MenuStartLevel(1, mode, false);
}

}  // namespace velmora
