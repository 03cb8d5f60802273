// Start-up of the puzzle session: creates the game's objects (G_Game, the
// interface, the gauges), installs the session screen (TScreen::Game),
// registers the session's probe fields.
#pragma once

#include <memory>
#include <string>

namespace velmora {

struct TAppOptions;
class TWidget;

// Registers the session's probe fields ("--level N" and "--mode" are the
// shell's own options). Safe to call more than once.
void InstallGame();
// The calls the physics and effects layers make upward into the session:
// obstacle debris, shake, level number and floor height; the session's end
// for the alarm; the mouse click for banners. Part of InstallGame.
void InstallStageHooks();
// The session screen for InstallScreen(TScreen::Game, GameScreen): makes the
// game objects on first use.
std::shared_ptr<TWidget> GameScreen();
// After the shell started and the resources of the "Init" scope are loaded:
// creates the game objects and loads the interface pictures.
void CreateGameObjects();
// The level asked for on the command line ("--level N", else `fallback`),
// 0 when none; the mode from "--mode" (NORMAL unless "relaxed").
int CommandLineLevel(const TAppOptions& opts, int fallback);
int CommandLineMode(const TAppOptions& opts);
// Starts the level given on the command line as a custom level (the start-up
// of a test or bot run). Returns false when no level is given or it does not
// exist.
bool StartCommandLineLevel(const TAppOptions& opts, int fallback);

}  // namespace velmora
