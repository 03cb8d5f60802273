/*
 * Connects the end-of-level screens to the rest of the program. It sets the game hooks for a won
 * stage, a lost level, a finished campaign and help, and registers the credits screen, the
 * options' Credits button, the score hook and two probe fields. The complete namespace holds small
 * current-profile accessors for these screens, and each one quietly returns nothing when no
 * profile is current.
 */
#include "menus/complete_install.h"

#include "menus/game_complete.h"

#include "content/res_manager.h"
#include "game/game.h"
#include "game/game_data.h"
#include "game/game_hooks.h"
#include "game/game_state.h"
#include "game/player.h"
#include "menus/credits.h"
#include "menus/game_over.h"
#include "menus/help.h"
#include "menus/level_complete.h"
#include "menus/level_record.h"
#include "menus/options.h"
#include "menus/profile.h"
#include "menus/scores.h"
#include "shell/app.h"
#include "shell/frame.h"
#include "shell/screens.h"


namespace velmora {

namespace complete {

bool HasCurrentPlayer() { return CurrentProfile() != nullptr; }

std::string CurrentPlayerName() {
  auto p = CurrentProfile();
  return p ? p->name : std::string();
}

TGameData* CurrentPlayerData() {
  auto p = CurrentProfile();
  return p ? p->data.get() : nullptr;
}

void SaveCurrentPlayer() {
  if (auto p = CurrentProfile()) p->Save();
}

// Without a resource manager nothing is loaded.
void EnsureResources() {
  if (!G_ResManager) return;
  // The Map scope is loaded only when the frame picture is absent and that scope has entries, so
  // calling this again costs nothing.
  if (!G_ResManager->GetRes("IMAGE_COMPLETE_FRAME") && G_ResManager->CountScope("Map") > 0)
    G_ResManager->LoadScope("Map");
}

}  // namespace complete

void InstallCompleteScreens() {
  G_GameHooks.OnStageWon = [] {
    auto form = ShowLevelComplete();
    // The form is stored on the game so that game code can reach the level-complete screen it
    // opened.
    if (G_Game) G_Game->CompleteForm = form;
  };
  G_GameHooks.OnLevelLost = [] { ShowGameOver(); };
  G_GameHooks.OnCampaignFinished = [] { ShowGameComplete(); };
  G_GameHooks.OpenHelp = [](std::function<void()> onClosed) { ShowHelp(std::move(onClosed)); };
  InstallScreen(TScreen::Credits, [] { return MakeCredits(); });
  // The options dialog's Credits button (locked until this is set).
  TOptions::OpenCredits = [] { ShowCredits(); };
  G_SubmitScoreHook = [] { SubmitScore(); };
  // Probe values are strings: the level-complete state and 1 or 0 for an open game-over screen.
  RegisterProbeField("complete_state", [] { return std::to_string(LevelCompleteState()); });
  RegisterProbeField("game_over_open", [] { return std::to_string(GameOverOpen()); });
  // records.dat is read on first use, once the player folder is known.
  ResetLevelRecords();
}

}  // namespace velmora
