/*
 * Builds and runs the help panel. ShowHelp gives it its frame image, or a plain 560x560 panel when
 * none loads, places it centred just above the screen, adds it to the widget manager and starts
 * the slide-in, which makes AddedToManager create and place the OK button. Enter, Escape or the
 * button reach TDialogStatic::DePress. OnClosed runs at most once, on removal, and only after
 * DeliverResult has marked the result delivered.
 */
#include "menus/help.h"

#include "gui/gui_faces.h"
#include "gui/message_box.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/mouse.h"

namespace velmora {

std::shared_ptr<THelp> ShowHelp(std::function<void()> onClosed) {
  auto h = std::make_shared<THelp>();
  h->OnClosed = std::move(onClosed);
  TImageRef panel = GuiImage("IMAGE_GAMEMENU_HELP_FRAME");
  h->SetImage(panel ? panel : MakePanel(560, 560));
  h->Fadeable = 1;
  // A y of minus the height puts the panel wholly above the top edge, so the show slides it down
  // into view.
  h->SetPosition((float)(G_VirtualCentreX - h->_width / 2), (float)-h->_height);
  G_WidgetManager.AddWidget(h);
  h->StartShow();
  return h;
}

void THelp::AddedToManager() {
  BUTTON_OK = CreateStripButton("IMAGE_GUI_BT_OK", BUTTON_OK_ID, shared_from_this());
  G_WidgetManager.AddWidget(BUTTON_OK);
  PlaceButtons();
}

void THelp::PlaceButtons() {
  // Centred under the text, near the bottom of the panel.
  if (BUTTON_OK) BUTTON_OK->SetPosition((float)(int)(_x + (_width - BUTTON_OK->_width) / 2), (float)(int)(_y + _height - 55));
}

void THelp::StartShow() {
  // Pending mouse and key input is dropped so a press made before the slide is not read by the
  // panel.
  G_Mouse.Flush();
  FlushKeys();
  TDialogStatic::StartShow();
}

void THelp::StartHiding() {
  G_Mouse.Flush();
  FlushKeys();
  TDialogStatic::StartHiding();
}

void THelp::HandleKeys() {
  const int enter = KeyHit(KEY_ENTER), escape = KeyHit(KEY_ESCAPE);
  if (enter || escape) DePress(BUTTON_OK_ID);
}

void THelp::DePress(int id) {
  // Presses after removal or during the slide-out are ignored, so closing cannot be started twice.
  if (closed_ || (Updater && Updater->IsHiding())) return;
  TDialogStatic::DePress(id);
}

void THelp::DeliverResult() {
  // The panel leaves the manager right after this; the menu opens then.
  delivered_ = true;
}

void THelp::RemovedFromManager() {
  if (removed_) return;
  removed_ = true;
  closed_ = true;
  RemoveControl(BUTTON_OK);
  // A removal with no delivered result leaves OnClosed unused.
  if (!delivered_) return;
  // The callback is moved out and cleared before it runs, so a second removal or a reentrant call
  // cannot run it again.
  if (auto cb = std::move(OnClosed)) {
    OnClosed = nullptr;
    cb();
  }
}

}  // namespace velmora
