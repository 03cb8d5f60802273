/*
 * Wires the story into the game and the shell. InstallStory sets the player-name hook, the
 * level-dialog hooks on G_GameHooks, the comic screen, and what happens when the comic finishes.
 * It also adds the "--comic" option by chaining onto G_AfterStartHook. Every path that needs
 * dialogs calls EnsureDialogsLoaded first, so the script file is read lazily on first use.
 */
#include "story/story_install.h"

#include "content/data_file.h"
#include "content/log.h"
#include "content/res_manager.h"
#include "content/text_tables.h"
#include "game/game.h"
#include "game/game_hooks.h"
#include "game/game_state.h"
#include "menus/profile.h"
#include "shell/app.h"
#include "shell/frame.h"
#include "shell/screens.h"
#include "story/comics.h"
#include "story/dialog.h"
#include "story/dialog_script.h"

namespace velmora {

namespace {
bool g_loaded = false;

// After the comic: the village when it exists, else the first level of the
// campaign (a real one, with its story dialogs).
void ComicsFinished() {
  // Falls back to level 1 when the village screen is missing or cannot be shown.
  if (ScreenInstalled(TScreen::Village) && ShowScreen(TScreen::Village)) return;
  // Keeps the running game's mode; NORMAL when there is no game.
  int mode = G_Game ? G_Game->GameMode : NORMAL;
  ShowScreen(TScreen::Game);
  StartLevel(1, mode, false);
}
}  // namespace

void EnsureDialogsLoaded(bool force) {
  if (g_loaded && !force) return;
  // The flag is set before loading, so a failed load is not retried unless forced.
  g_loaded = true;
  LoadDialogs();
}

void InstallStory() {
  if (!G_PlayerNameHook)
    G_PlayerNameHook = [] {
      auto p = CurrentProfile();
      return p ? p->name : std::string();
    };
  G_GameHooks.ShowStoryDialog = [](int id, std::function<void()> onClosed) {
    EnsureDialogsLoaded();
    // A dialog with no phrase of a level speaker opens nothing and leaves any open dialog in
    // place.
    if (SplitDialogPhrases(DialogText(id), LevelSpeakers()).empty()) return false;
    // Only one story dialog is kept: an open one is removed before the new one is created.
    if (auto open = CurrentStoryDialog()) open->Remove();
    TDialogGame::Create(id, 0, 0, std::move(onClosed));
    return true;
  };
  G_GameHooks.StoryDialogOpen = [] {
    auto d = CurrentStoryDialog();
    return d && !d->Death;
  };
  InstallScreen(TScreen::Comics, [] {
    EnsureDialogsLoaded();
    // Loads the numbered texts only when the string table is still empty.
    if (G_StringDat.empty()) LoadNumberedTexts();
    return std::static_pointer_cast<TWidget>(TComics::Create(1));
  });
  if (!G_ComicsFinishedHook) G_ComicsFinishedHook = ComicsFinished;

  // Developer view: "--comic" plays the intro comic first, then level 1.
  RegisterCommandLineOption("comic", false, "play the intro comic, then level 1 of a new campaign");
  // The earlier hook is captured and runs first, so other start-up hooks still run.
  auto before = G_AfterStartHook;
  G_AfterStartHook = [before] {
    if (before) before();
    if (!G_AppOptions.extra.count("comic")) return;
    if (G_ResManager && G_ResManager->Resources.Empty() && FileType(DataPath("res.xml")) == 1) {
      LoadResourceFile(DataPath("res.xml"));
      G_ResManager->LoadScope("Init");
    }
    // The main loop runs only if the comic screen could be shown.
    if (ShowScreen(TScreen::Comics)) RunMainLoop();
  };
}

}  // namespace velmora
