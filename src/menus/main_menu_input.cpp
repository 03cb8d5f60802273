// The title screen's input and what its choices lead to: the signs under the
// pointer, Escape and the quit question, the link to the player list, and
// the screen that follows once the menu has faded out.
#include "menus/main_menu.h"

#include <algorithm>

#include "content/log.h"
#include "game/game.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "gui/gui_common.h"
#include "gui/gui_faces.h"
#include "gui/gui_hooks.h"
#include "gui/message_box.h"
#include "menus/game_select.h"
#include "menus/level_select.h"
#include "menus/menus_install.h"
#include "menus/profile.h"
#include "platform/input.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/screens.h"
#include "shell/sound.h"

namespace velmora {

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

}  // namespace velmora
