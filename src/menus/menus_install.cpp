#include "menus/menus_install.h"

#include "content/log.h"
#include "game/game.h"
#include "game/game_data.h"
#include "game/game_hooks.h"
#include "game/game_state.h"
#include "game/player.h"
#include "gui/gui_hooks.h"
#include "menus/main_menu.h"
#include "menus/screens.h"
#include "menus/world_map.h"

namespace velmora {

// The session's entry point; a build without the session leaves it unset.
void StartLevel(int level, int mode, bool custom) __attribute__((weak));

TMenuLinks G_MenuLinks;

TGameData* MenuPlayerData() { return G_Player && G_Player->Profile ? G_Player->Data.get() : nullptr; }

std::string MenuProfileName() {
  if (G_MenuLinks.ProfileName) return G_MenuLinks.ProfileName();
  return G_Player && G_Player->Profile ? "Player" : "";
}

bool MenuHasProfile() { return !MenuProfileName().empty(); }

void MenuStartLevel(int level, int mode, bool custom) {
  if (!StartLevel) {
    LogWrite("no puzzle session in this build: level " + std::to_string(level) + " cannot start", LOG_WARNING);
    ShowScreen(TScreen::MainMenu);
    return;
  }
  StartLevel(level, mode, custom);
}

void InstallMenuScreens() {
  InstallScreen(TScreen::MainMenu, [] { return std::static_pointer_cast<TWidget>(MainMenuScreen()); });
  InstallScreen(TScreen::Map, [] { return std::static_pointer_cast<TWidget>(MapScreen()); });
  if (!G_MenuLinks.SaveProfile)
    G_MenuLinks.SaveProfile = [] {
      if (G_GameHooks.SaveProfile) G_GameHooks.SaveProfile();
    };
  // The new-player box closed: the menu takes input again (and greets).
  auto previous = G_NameBoxClosedHook;
  G_NameBoxClosedHook = [previous] {
    if (previous) previous();
    auto menu = MainMenuScreen();
    menu->NameBoxOpen = 0;
    menu->RefreshGreeting();
  };
}

}  // namespace velmora
