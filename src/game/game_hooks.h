// Calls from the puzzle game up into the subsystems built above it.
//
// Each is installed once at start-up by the subsystem named beside it. With
// none installed the game takes the plain path described beside each, so a
// level always runs from start to end, headless and in tests.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace velmora {

class TWidget;

struct TGameHooks {
  // --- story (src/story) ---
  // Opens the story dialog `dialogId` over the running level; `onClosed` runs
  // when the player closes it. Returns false when no dialog was shown (the
  // caller goes on at once). Plain path: false.
  std::function<bool(int dialogId, std::function<void()> onClosed)> ShowStoryDialog;
  // True while a story dialog is open (the player is disabled, the clock
  // paused). Plain path: false.
  std::function<bool()> StoryDialogOpen;

  // --- level complete, game over (src/menus) ---
  // The last round of a stage was won: open the level-complete form and put
  // it in G_Game->CompleteForm; once it has left the screen the session moves
  // on. Plain path (not installed): the session moves on to the next level
  // itself.
  std::function<void()> OnStageWon;
  // The level was lost: open game over (retry / skip / main menu). Plain
  // path: the level restarts.
  std::function<void()> OnLevelLost;
  // The campaign's last level was won (not a custom level): the closing
  // picture, the score, the credits. Plain path: the last level starts again.
  std::function<void()> OnCampaignFinished;

  // --- in-level menu targets (src/menus) ---
  // Open the options dialog / the help panel over the game; `onClosed` runs
  // when it closes. Plain path: nothing opens, `onClosed` runs at once.
  std::function<void(std::function<void()> onClosed)> OpenOptions;
  std::function<void(std::function<void()> onClosed)> OpenHelp;
  // Leave the level for the main menu / the island (village or map). Plain
  // path: the session stays on its level.
  std::function<void()> GoToMainMenu;
  std::function<void()> GoToIsland;

  // --- profiles (src/menus) ---
  // Writes the current player's profile (position, scores, money, skill).
  // Plain path: nothing is saved.
  std::function<void()> SaveProfile;

  // --- village (src/village) ---
  // A level of `island` (1 desert, 2 snow) was loaded: switch the village kind.
  // Plain path: nothing.
  std::function<void(int island)> LoadVillage;
};

// The installed calls (all empty until their subsystems start).
extern TGameHooks G_GameHooks;

}  // namespace velmora
