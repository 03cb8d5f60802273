// TUserOptions: the player list. Select a player (OK), make a new one (NEW,
// through the name box), delete one (DELETE, after a yes/no question), or
// leave (CANCEL). The arrows move the selection and wrap around.
#pragma once

#include <memory>

#include "gui/button_widget.h"
#include "gui/dialog_static.h"
#include "gui/listbox.h"
#include "gui/message_box.h"

namespace velmora {

class TUserOptions : public TDialogStatic {
 public:
  int Button_OK_ID = 1, Button_CANCEL_ID = 2, Button_NEW_ID = 3, Button_DELETE_ID = 4;
  int Button_ARROW_UP_ID = 5, Button_ARROW_DOWN_ID = 6;
  TButtonWidgetRef BUTTON_OK, BUTTON_CANCEL, BUTTON_NEW, BUTTON_DELETE, BUTTON_UP, BUTTON_DOWN;
  TListboxRef User_ListBox;
  TMessageBoxRef DeleteMessageBox;

  void AddedToManager() override;
  void RemovedFromManager() override;
  void DePress(int code) override;
  // Fills the list with the players, the current one selected.
  void Rebuild();

 protected:
  void PlaceButtons() override;
  void HandleKeys() override;
  void DeliverResult() override;

 private:
  bool removed_ = false;
  int deleteRow_ = 0;
};
using TUserOptionsRef = std::shared_ptr<TUserOptions>;

// Opens the player list over the current screen.
TUserOptionsRef ShowUserOptions();

}  // namespace velmora
