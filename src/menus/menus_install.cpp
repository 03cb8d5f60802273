/*
 * Links the menu screens to profiles, options, scores and level records. Each link is filled here
 * only if nothing has set it yet, and the helpers prefer a link over the current profile.
 */
#include "menus/menus_install.h"

#include "content/log.h"
#include "game/game.h"
#include "game/game_data.h"
#include "game/game_hooks.h"
#include "game/game_state.h"
#include "game/player.h"
#include "gui/gui_hooks.h"
#include "menus/level_record.h"
#include "menus/main_menu.h"
#include "menus/options.h"
#include "menus/profile.h"
#include "menus/scores.h"
#include "menus/world_map.h"
#include "shell/screens.h"

namespace velmora {

// Shared by every menu screen. An empty member means that the screen takes its plain path.
TMenuLinks G_MenuLinks;

TGameData* MenuPlayerData() {
  if (TProfileRef p = CurrentProfile()) return p->data.get();
  return nullptr;
}

std::string MenuProfileName() {
  // A ProfileName link wins over the current profile, even when it returns "".
  if (G_MenuLinks.ProfileName) return G_MenuLinks.ProfileName();
  TProfileRef p = CurrentProfile();
  return p ? p->name : "";
}

// An empty name counts as no player.
bool MenuHasProfile() { return !MenuProfileName().empty(); }

void MenuStartLevel(int level, int mode, bool custom) {
  // The session screen takes the current screen's place, then the level starts.
  ShowScreen(TScreen::Game);
  StartLevel(level, mode, custom);
}

void InstallMenuScreens() {
  InstallScreen(TScreen::MainMenu, [] { return std::static_pointer_cast<TWidget>(MainMenuScreen()); });
  InstallScreen(TScreen::Map, [] { return std::static_pointer_cast<TWidget>(MapScreen()); });
  // Only links that are still empty get filled, so any set earlier, by tests or other installers,
  // are kept.
  if (!G_MenuLinks.ReloadHeader)
    G_MenuLinks.ReloadHeader = [] {
      if (TProfileRef p = CurrentProfile()) p->LoadHeader();
    };
  if (!G_MenuLinks.SaveProfile)
    G_MenuLinks.SaveProfile = [] {
      if (TProfileRef p = CurrentProfile()) p->Save();
    };
  if (!G_MenuLinks.ShowOptions) G_MenuLinks.ShowOptions = [](int inGame) { ShowOptions(inGame); };
  if (!G_MenuLinks.ShowScores) G_MenuLinks.ShowScores = [] { ShowScores(); };
  if (!G_MenuLinks.GetRecord)
    G_MenuLinks.GetRecord = [](int id, int mode) {
      TLevelResult r;
      if (TLevelRecordRef rec = TLevelRecord::GetRecord(id, mode)) {
        // Copies the stored top three. When there is no record, the names stay empty and the
        // scores stay 0.
        for (int i = 0; i < 3; ++i) {
          r.names[i] = rec->name[i];
          r.scores[i] = rec->scores[i];
        }
      }
      return r;
    };
  // The new-player box closed: the menu takes input again (and greets).
  auto previous = G_NameBoxClosedHook;
  // Calls the hook that was installed before, then clears the menu's name-box flag and renews its
  // greeting.
  G_NameBoxClosedHook = [previous] {
    if (previous) previous();
    auto menu = MainMenuScreen();
    menu->NameBoxOpen = 0;
    menu->RefreshGreeting();
  };
}

}  // namespace velmora
