// Start-up of the menu screens (main menu, world map, level select) and the
// few calls they make into neighbouring parts of the menus: profiles,
// options, the score table and the level records. Each link may be empty; the
// screens then take the plain path named beside it.
#pragma once

#include <functional>
#include <string>

namespace velmora {

struct TGameData;

// The three best results of one level in one mode, best first.
struct TLevelResult {
  std::string names[3];
  int scores[3] = {0, 0, 0};
};

struct TMenuLinks {
  // The current player's name; "" when there is no current player. Plain
  // path: "" unless G_Player has a profile (then "Player").
  std::function<std::string()> ProfileName;
  // Re-reads the current player's saved header into G_Player->Data. Plain
  // path: nothing (the live record is used).
  std::function<void()> ReloadHeader;
  // Writes the current player's profile. Plain path: G_GameHooks.SaveProfile.
  std::function<void()> SaveProfile;
  // Opens the options dialog (fromMenu 0 as the main menu opens it). Plain
  // path: nothing opens.
  std::function<void(int fromMenu)> ShowOptions;
  // Opens the table of high scores. Plain path: nothing opens.
  std::function<void()> ShowScores;
  // The best three of level `id` in `mode` (0 NORMAL, 1 RELAXED). Plain path:
  // empty names and zero scores.
  std::function<TLevelResult(int id, int mode)> GetRecord;
};

// Installed by InstallMenuScreens (and by tests).
extern TMenuLinks G_MenuLinks;

// The current player's saved progress (G_Player->Data), or none.
TGameData* MenuPlayerData();
// The current player's name through the link ("" = no player).
std::string MenuProfileName();
bool MenuHasProfile();
// Starts a level through the session (StartLevel); logs and stays when the
// session is not part of this build.
void MenuStartLevel(int level, int mode, bool custom);

// Installs the screen factories of the main menu and the world map, the
// GUI hooks the menus answer, and the links above from the parts that exist
// in this build. Called once by main() after the shell has started.
void InstallMenuScreens();

}  // namespace velmora
