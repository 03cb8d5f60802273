#include "shell/screens.h"

#include <map>

#include "content/log.h"
#include "shell/widget.h"

namespace velmora {

namespace {

struct TScreenState {
  std::map<TScreen, TScreenFactory> factories;
  std::shared_ptr<TWidget> current;
  TScreen currentKind = TScreen::MainMenu;
  bool switching = false;
};

TScreenState& State() {
  static TScreenState s;
  return s;
}

const char* ScreenName(TScreen s) {
  switch (s) {
    case TScreen::MainMenu: return "main menu";
    case TScreen::Map: return "map";
    case TScreen::Game: return "game";
    case TScreen::Village: return "village";
    case TScreen::Comics: return "comics";
    case TScreen::Credits: return "credits";
  }
  return "?";
}

}  // namespace

void InstallScreen(TScreen s, TScreenFactory make) {
  if (make) State().factories[s] = std::move(make);
  else State().factories.erase(s);
}

bool ScreenInstalled(TScreen s) { return State().factories.count(s) != 0; }

bool ShowScreen(TScreen s) {
  TScreenState& st = State();
  auto it = st.factories.find(s);
  if (it == st.factories.end()) {
    LogWrite(std::string("no screen \"") + ScreenName(s) + "\" in this build; staying where we are", LOG_WARNING);
    return false;
  }
  if (st.switching) {
    // A screen asked for another while being added or removed: the latest
    // request wins once this switch has finished.
    LogWrite(std::string("screen switch to \"") + ScreenName(s) + "\" during a switch", LOG_WARNING);
  }
  TScreenFactory make = it->second;  // the factory may install others while it runs
  std::shared_ptr<TWidget> next = make ? make() : nullptr;
  if (!next) {
    LogWrite(std::string("the screen \"") + ScreenName(s) + "\" could not be made", LOG_ERROR);
    return false;
  }
  std::shared_ptr<TWidget> old = st.current;
  st.current = next;
  st.currentKind = s;
  LogWrite(std::string("screen: ") + ScreenName(s), LOG_MESSAGE);
  if (old == next) {
    if (!G_WidgetManager.Contains(next.get())) G_WidgetManager.AddWidget(next);
    next->SetHided(0);
    return true;
  }
  st.switching = true;
  // The new screen takes the old one's place in the list, so dialogs open on
  // top stay on top; with no old screen it goes to the bottom.
  if (old && G_WidgetManager.Contains(old.get())) {
    G_WidgetManager.AddWidgetBefore(next, old);
  } else if (!G_WidgetManager.WidgetsList.Empty()) {
    G_WidgetManager.AddWidgetBefore(next, G_WidgetManager.WidgetsList.First());
  } else {
    G_WidgetManager.AddWidget(next);
  }
  if (!G_WidgetManager.Contains(next.get())) G_WidgetManager.AddWidget(next);
  next->SetHided(0);
  if (old) {
    old->SetHided(1);
    G_WidgetManager.RemoveWidget(old);
  }
  st.switching = false;
  return true;
}

std::shared_ptr<TWidget> CurrentScreen() { return State().current; }

TScreen CurrentScreenKind() { return State().currentKind; }

void ResetScreens() {
  TScreenState& st = State();
  st.factories.clear();
  st.current.reset();
  st.currentKind = TScreen::MainMenu;
  st.switching = false;
}

}  // namespace velmora
