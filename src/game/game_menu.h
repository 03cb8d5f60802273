// TGameMenu: the in-level menu opened with Escape: resume, options, to the
// island, help, main menu. It slides in from above; a button (or Escape,
// which means resume) slides it out, and once it is gone it reports
// DePress(button) to its listener (G_Game).
#pragma once

#include <memory>
#include <string>

#include "gui/button_widget.h"
#include "gui/dialog_static.h"

namespace velmora {

class TGameMenu : public TDialogStatic {
 public:
  static constexpr int Button_RESUME_ID = 1;
  static constexpr int Button_OPTIONS_ID = 2;
  static constexpr int Button_TOISLAND_ID = 3;
  static constexpr int Button_HELP_ID = 4;
  static constexpr int Button_MAINMENU_ID = 5;

  std::string Name = "GameMenu";
  TListenerRef Listener;
  TButtonWidgetRef Button_RESUME, Button_OPTIONS, Button_TOISLAND, Button_HELP, Button_MAINMENU;

  // Opens the menu over the screen with `listener` told of the choice.
  static std::shared_ptr<TGameMenu> Open(const TWidgetRef& listener);

  void AddedToManager() override;
  void RemovedFromManager() override;
  void Draw() override;
  void DePress(int code) override;

 protected:
  void DeliverResult() override;
  void PlaceButtons() override;
  void HandleKeys() override;

 private:
  bool delivered_ = false;
};

}  // namespace velmora
