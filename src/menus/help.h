// The help panel, opened from the in-level menu: a picture of how to play
// with an OK button. Closing it brings the in-level menu back.
#pragma once

#include <functional>
#include <memory>

#include "gui/button_widget.h"
#include "gui/dialog_static.h"

namespace velmora {

class THelp : public TDialogStatic {
 public:
  static constexpr int BUTTON_OK_ID = 1;
  TButtonWidgetRef BUTTON_OK;
  // Runs once when the panel has slid out (the in-level menu reopens).
  std::function<void()> OnClosed;

  THelp() { SlideSound = 1; }
  void AddedToManager() override;
  void RemovedFromManager() override;
  void StartShow() override;
  void StartHiding() override;
  void DePress(int id) override;

 protected:
  void PlaceButtons() override;
  void HandleKeys() override;
  void DeliverResult() override;

 private:
  bool removed_ = false;
  bool delivered_ = false;
};

// Opens the help panel; `onClosed` runs when it has gone.
std::shared_ptr<THelp> ShowHelp(std::function<void()> onClosed = nullptr);

}  // namespace velmora
