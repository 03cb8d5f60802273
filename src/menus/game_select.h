// The new-game choice: normal, relaxed, or a level from the level select,
// over the main menu or the world map.
#pragma once

#include <memory>

#include "gui/button_widget.h"
#include "gui/dialog_static.h"
#include "shell/widget.h"

namespace velmora {

// What the new-game choice sends the world map when normal or relaxed was
// picked there (the map erases the progress and starts a new campaign).
constexpr int kMapNewGameFromSelect = 1002;

// The new-game choice: normal, relaxed, or the level select.
class TGameSelect : public TDialogStatic {
 public:
  static constexpr int BUTTON_NORMAL_ID = 1, BUTTON_RELAXED_ID = 2, BUTTON_LEVEL_ID = 3, BUTTON_CROSS_ID = 4;
  TButtonWidgetRef BUTTON_NORMAL, BUTTON_RELAXED, BUTTON_LEVEL, BUTTON_CROSS;
  int MainMenu = 1;  // opened from the main menu (0: from the map)
  TListenerRef Owner;  // the screen that opened it

  TGameSelect() { SlideSound = 1; }
  void AddedToManager() override;
  void RemovedFromManager() override;
  void DePress(int code) override;

 protected:
  void PlaceButtons() override;
  void HandleKeys() override;
  void DeliverResult() override;

 private:
  bool removed_ = false;
};

// Opens the new-game choice over `owner` (the main menu or the map).
std::shared_ptr<TGameSelect> ShowGameSelect(int fromMainMenu, const TWidgetRef& owner);

// Starts a new campaign at level 1 in the mode of G_Game: the intro comic
// when it is installed, else level 1 itself.
void StartNewCampaign();

}  // namespace velmora
