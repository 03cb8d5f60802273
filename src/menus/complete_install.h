// Start-up of the end-of-level screens: level complete, game over, game
// complete, help, credits and the score tables. Also the small accessors
// these screens share for the current player.
#pragma once

#include <string>

namespace velmora {

struct TGameData;

// Installs the game hooks (stage won, level lost, help), the credits screen
// and the score hook of the exit sequence. Safe before the command line is
// read (records.dat is read on first use).
void InstallCompleteScreens();

// Accessors for the current player, kept apart from other subsystems' helpers.
namespace complete {
// True when a player is signed in (a profile is current).
bool HasCurrentPlayer();
// The current player's name ("" without one).
std::string CurrentPlayerName();
// The current player's saved progress (none without one).
TGameData* CurrentPlayerData();
// Writes the current player's profile (nothing without one).
void SaveCurrentPlayer();
// Loads the pictures of these screens (their resource scope) when a level
// was started without the menus having loaded them.
void EnsureResources();
}  // namespace complete

}  // namespace velmora
