#include "menus/complete_install.h"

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
#include "menus/screens.h"
#include "menus/scores.h"
#include "shell/frame.h"

#if __has_include("menus/profile.h")
#include "menus/profile.h"
#define VELMORA_HAVE_PROFILE 1
#endif

namespace velmora {

bool HasCurrentPlayer() {
#ifdef VELMORA_HAVE_PROFILE
  return G_Player && G_Player->Profile != nullptr;
#else
  return false;
#endif
}

std::string CurrentPlayerName() {
#ifdef VELMORA_HAVE_PROFILE
  if (G_Player && G_Player->Profile) return G_Player->Profile->name;
#endif
  return "";
}

TGameData* CurrentPlayerData() {
  if (!HasCurrentPlayer()) return nullptr;
  return G_Player->Data.get();
}

void SaveCurrentPlayer() {
  if (!HasCurrentPlayer()) return;
  if (G_GameHooks.SaveProfile) G_GameHooks.SaveProfile();
}

void InstallCompleteScreens() {
  G_GameHooks.OnStageWon = [] {
    auto form = ShowLevelComplete();
    if (G_Game) G_Game->CompleteForm = form;
  };
  G_GameHooks.OnLevelLost = [] { ShowGameOver(); };
  G_GameHooks.OpenHelp = [](std::function<void()> onClosed) { ShowHelp(std::move(onClosed)); };
  InstallScreen(TScreen::Credits, [] { return MakeCredits(); });
  G_SubmitScoreHook = [] { SubmitScore(); };
  TLevelRecord::Load();
}

}  // namespace velmora
