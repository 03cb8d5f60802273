// TMessageBox: the generic confirmation pop-up with one or two buttons. The
// listener receives DePress(PressedID x ID) once the box has slid out; a
// modal wait on the box (WaitForResult) returns the same code.
#pragma once

#include <string>

#include "gui/button_widget.h"
#include "gui/dialog_static.h"

namespace velmora {

class TMessageBox : public TDialogStatic {
 public:
  static constexpr int Button_0_ID = 15000;  // the single button
  static constexpr int Button_1_ID = 15001;  // first of two
  static constexpr int Button_2_ID = 15002;  // second of two

  std::string Name;          // not read by the box
  TListenerRef Listener;     // receives the result
  TButtonWidgetRef Button_1, Button_2;
  std::string Text;          // the message
  int ButtonsCount = 1;      // 1 or 2
  std::string ButtonName1, ButtonName2;  // resource names of the button strips
  int options = 0;           // on closing: 0 nothing, 1 remove the listener and reopen the player list, 2 remove it
  int text_y = 95;           // top of the text
  TImageFontRef Font;        // "FONT_POPUP"

  TMessageBox() { SlideSound = 1; }

  void AddedToManager() override;
  void RemovedFromManager() override;
  void Draw() override;

 protected:
  void DeliverResult() override;
  void PlaceButtons() override;
  void HandleKeys() override;

 private:
  bool removed_ = false;
};

using TMessageBoxRef = std::shared_ptr<TMessageBox>;

// Opens a message box: the panel "IMAGE_GUI_MESSAGE_BOX", centred above the
// screen, shading the background, sliding in. `buttons` is 1 or 2; the
// names are the button strips' resource names. Returns the box.
TMessageBoxRef ShowMessageBox(int id, const TWidgetRef& listener, const std::string& text, int buttons,
                              const std::string& buttonName1, const std::string& buttonName2, int options);

// A button made from the strip `name`; without that picture a painted plank
// of w x h captioned from the name ("IMAGE_GUI_BT_CANCEL" -> "Cancel").
TButtonWidgetRef CreateStripButton(const std::string& name, int id, const TWidgetRef& listener, int w = 120,
                                   int h = 44);

}  // namespace velmora
