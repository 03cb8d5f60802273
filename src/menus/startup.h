// The game's start-up after the shell has opened the display: the text
// tables and the caption, the "Init" resources, the splash logos, the
// loading screen over the remaining scopes, the player profiles, and the
// first screen (the main menu, or the level of "debug N").
//
// Each phase's time goes to the log ("startup: ..."), so a slow start shows.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// Registers the start-up's options and hooks; call first thing in main(),
// before the command line is read.
void InstallStartup();

// Runs after StartShell for the game itself (not the developer views):
// tables, caption, resources, splash, loading screen. False with a message
// already given when the game cannot run (its data is missing).
bool StartGameResources();

// Screen set-up and the frame loop; returns only for views that end.
int RunGame();

// The splash logos of `configPath` ("screenbranding/config.xml"); a missing
// or unreadable file shows none. Returns the number of logos shown.
int ShowSplash(const std::string& configPath);
// Loads the scopes Menu, Map, Village, Village2 and Music behind the
// loading screen (progress bar and a tip).
void LoadResourcesWithProgress();
// Draws the loading screen at `progress` percent and presents it.
int DrawLoadingScreen(float progress);

// Milliseconds since the program was launched (InstallStartup).
int64_t StartupClock();

}  // namespace velmora
