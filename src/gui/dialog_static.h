// TDialogStatic: the picture panel every pop-up is built on. It is modal,
// darkens the screen behind it, slides down from above the screen with a
// bounce, can be dragged by its body, and slides back out when one of its
// buttons is pressed. Its result is delivered exactly once, when the slide
// out has ended, and then it removes itself from the widget manager.
#pragma once

#include <memory>

#include "gui/gui_common.h"
#include "platform/image.h"
#include "shell/widget_updater.h"

namespace velmora {

class TDialogStatic : public TWidget {
 public:
  TImageRef Image;   // the panel picture; the panel's size is its size
  int IsDown = 0;    // left button held on the panel
  int ID = 0;
  std::shared_ptr<TWidgetUpdater> Updater;
  int PressedID = 0;  // the code of the button that closed the dialog
  int SlideSound = 0; // play the slide sounds

  TDialogStatic() { Modal = 1; }

  // Sets the picture and the panel size.
  void SetImage(const TImageRef& image);
  // Starts sliding in (the veil darkens).
  virtual void StartShow();
  // Starts sliding out (the veil lightens); again while hiding restarts the motion.
  virtual void StartHiding();
  // True once the panel has arrived and its keys may be used.
  bool Settled() const;
  // True after the dialog has delivered its result and left the manager.
  bool Closed() const { return closed_; }

  void Update(float dt) override;
  void Draw() override;
  // A button of the dialog was pressed: remember it and slide out.
  void DePress(int code) override;
  void MouseDown(int button) override;
  void MouseUp(int button) override;
  void MouseMove(int dx, int dy) override;

 protected:
  // Runs once, at the end of hiding, before the dialog removes itself.
  virtual void DeliverResult() {}
  // Places the dialog's own buttons relative to the panel (every update).
  virtual void PlaceButtons() {}
  // Typing and keyboard shortcuts, after the slide updater, every update.
  virtual void HandleKeys() {}
  // Removes a control of the dialog from the manager (none is fine).
  static void RemoveControl(const TWidgetRef& w);

  bool closed_ = false;
};

}  // namespace velmora
