// The top-level screens and the one way to switch between them.
//
// Each screen's owner installs a factory for it at start-up; ShowScreen fades
// the current screen out and the new one in. A screen whose factory is not
// installed is skipped with a log line (the caller stays where it is).
#pragma once

#include <functional>
#include <memory>

namespace velmora {

class TWidget;

enum class TScreen { MainMenu, Map, Game, Village, Comics, Credits };

// Makes (or returns the kept instance of) a screen. Installed by: MainMenu
// and Map - the menus; Game - the puzzle session; Village - the village;
// Comics - the story; Credits - the credits.
using TScreenFactory = std::function<std::shared_ptr<TWidget>()>;
void InstallScreen(TScreen s, TScreenFactory make);

// Switches to screen `s` (removes the current screen from the widget
// manager, adds the new one). Returns false when no factory is installed.
bool ShowScreen(TScreen s);

// The screen on show, or none.
std::shared_ptr<TWidget> CurrentScreen();
TScreen CurrentScreenKind();

// True when a factory for `s` is installed.
bool ScreenInstalled(TScreen s);
// Forgets every factory and the current screen (tests).
void ResetScreens();

}  // namespace velmora
