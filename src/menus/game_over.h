// Game over: the level was lost. The player retries the level or, a limited
// number of times, skips it.
#pragma once

#include <memory>

#include "gui/button_widget.h"
#include "platform/image.h"
#include "shell/widget.h"
#include "shell/widget_updater.h"

namespace velmora {

class TGameOver : public TWidget {
 public:
  static constexpr int Button_RETRY_ID = 1, Button_SKIP_ID = 2;
  TImageRef Image, Text1, Text2;
  std::shared_ptr<TWidgetUpdater> Updater;
  int PressedID = 0;
  TButtonWidgetRef BUTTON_RETRY, BUTTON_SKIP;

  TGameOver();
  // SKIP is refused: no skips left, level 31 or 67, or a custom level.
  static bool SkipLocked();
  void StartShow();
  void AddedToManager() override;
  void RemovedFromManager() override;
  void Update(float dt) override;
  void Draw() override;
  void DePress(int id) override;

 private:
  void PlaceButtons();
  bool removed_ = false;
  bool acted_ = false;
};

// Opens the game-over screen (the fade after a loss has ended).
std::shared_ptr<TGameOver> ShowGameOver();
// 1 while a game-over screen is open (probe).
int GameOverOpen();

}  // namespace velmora
