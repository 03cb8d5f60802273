// The name boxes: a panel with a line of typed text and a blinking caret.
// Letters and digits are typed (at most 8), Backspace removes the last one,
// Enter confirms once the panel has arrived. Only names that are safe as a
// file name ("<name>.dat") can be confirmed; typing stops once the box
// slides out, so the name confirmed is the name shown when OK was pressed.
//
// TInputBox reports InputFinished(ID, name) to its listener (OK) or
// InputFinished(ID, "") (Cancel, Escape). TInputBox2 is the new-player box:
// it has only OK, refuses a name that is taken, and creates the profile.
#pragma once

#include <string>

#include "gui/blink_line.h"
#include "gui/button_widget.h"
#include "gui/dialog_static.h"

namespace velmora {

// What both name boxes share: the typed name, the caret and the drawing.
class TNameEntryDialog : public TDialogStatic {
 public:
  std::string Name;         // the text being typed
  TBlinkLine Line;          // the caret
  TImageFontRef Font;       // "FONT_USERLIST"
  int Button_OK_ID = 1;
  TButtonWidgetRef Button_OK;
  int UpdTime = 0;          // kept, not read
  int PauseTime = 100;      // kept, not read
  std::string add;          // the character typed in this update

  void Update(float dt) override;
  void Draw() override;
  // True when OK may confirm the name.
  bool CanConfirm() const;

 protected:
  // Sets the font and the caret height, and the OK button.
  void PrepareEntry(const TWidgetRef& self);
  // Typing (not while sliding out) and the caret.
  void UpdateEntry();
  bool removed_ = false;
  float dt_ = 1;
};

class TInputBox : public TNameEntryDialog {
 public:
  TListenerRef Listener;
  int Button_CANCEL_ID = 2;
  TButtonWidgetRef BUTTON_CANCEL;

  void AddedToManager() override;
  void RemovedFromManager() override;
  void DePress(int code) override;

 protected:
  void PlaceButtons() override;
  void HandleKeys() override;
  void DeliverResult() override;
};

class TInputBox2 : public TNameEntryDialog {
 public:
  int options = 0;  // kept; the game opens the box with 0

  void AddedToManager() override;
  void RemovedFromManager() override;
  void DePress(int code) override;

 protected:
  void PlaceButtons() override;
  void HandleKeys() override;
  void DeliverResult() override;
};

using TInputBoxRef = std::shared_ptr<TInputBox>;
using TInputBox2Ref = std::shared_ptr<TInputBox2>;

// Opens the new-player name box ("IMAGE_MAINMENU_NAME_FRAME"), centred
// above the screen, sliding in.
TInputBox2Ref ShowNameInputBox(int options);
// Opens a name box that reports to `listener`.
TInputBoxRef ShowInputBox(const TWidgetRef& listener, int id = 0);

}  // namespace velmora
