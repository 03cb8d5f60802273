// Start-up of the end-of-level screens: level complete, game over, game
// complete, help, credits and the score tables. Also the small accessors
// these screens share for the current player.
#pragma once

#include <string>

namespace velmora {

struct TGameData;

// Installs the game hooks (stage won, level lost, help), the credits screen,
// the score hook of the exit sequence, and reads records.dat.
void InstallCompleteScreens();

// True when a player is signed in (a profile is current).
bool HasCurrentPlayer();
// The current player's name ("" without one).
std::string CurrentPlayerName();
// The current player's saved progress (none without one).
TGameData* CurrentPlayerData();
// Writes the current player's profile (nothing without one).
void SaveCurrentPlayer();

}  // namespace velmora
