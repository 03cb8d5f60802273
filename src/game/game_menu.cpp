/*
 * Builds the in-level menu as a dialog that slides in from above, creates its five strip buttons
 * when the widget manager adds it, and hands the chosen button to its listener once. Escape counts
 * as resume. Presses made while the dialog is hiding, or on a locked to-island button, are
 * ignored, and delivered_ keeps the result from reaching the listener twice.
 */
#include "game/game_menu.h"

#include "content/res_manager.h"
#include "gui/message_box.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "shell/globals.h"

namespace velmora {

std::shared_ptr<TGameMenu> TGameMenu::Open(const TWidgetRef& listener) {
  auto m = std::make_shared<TGameMenu>();
  m->Listener = listener;
  m->Fadeable = 1;
  // With no frame picture the menu becomes a plain 300 by 380 panel, which Draw fills with a brown
  // rectangle.
  TImageRef frame = G_ResManager ? G_ResManager->GetImage("IMAGE_GAMEMENU_FRAME") : nullptr;
  if (frame) m->SetImage(frame);
  else m->Resize(0, 0, 300, 380);
  // Centred, starting above the top edge.
  m->SetPosition(float(G_VirtualWidth - m->_width) / 2, float(-m->_height));
  G_WidgetManager.AddWidget(m);
  m->StartShow();
  return m;
}

void TGameMenu::AddedToManager() {
  auto self = shared_from_this();
  auto make = [&](const char* id, int code, TButtonWidgetRef& slot) {
    // Each button reports to this menu through self; when creation fails the slot stays empty and
    // nothing is added.
    slot = CreateStripButton(id, code, self, 200, 50);
    if (slot) G_WidgetManager.AddWidget(slot);
  };
  make("IMAGE_GAMEMENU_BT_RESUME", Button_RESUME_ID, Button_RESUME);
  make("IMAGE_GAMEMENU_BT_OPTIONS", Button_OPTIONS_ID, Button_OPTIONS);
  make("IMAGE_GAMEMENU_BT_TOISLAND", Button_TOISLAND_ID, Button_TOISLAND);
  make("IMAGE_GAMEMENU_BT_HELP", Button_HELP_ID, Button_HELP);
  make("IMAGE_GAMEMENU_BT_MAINMENU", Button_MAINMENU_ID, Button_MAINMENU);
  PlaceButtons();
}

void TGameMenu::RemovedFromManager() {
  for (auto* b : {&Button_RESUME, &Button_OPTIONS, &Button_TOISLAND, &Button_HELP, &Button_MAINMENU}) {
    RemoveControl(*b);
  }
}

void TGameMenu::PlaceButtons() {
  int i = 0;
  for (auto* b : {&Button_RESUME, &Button_OPTIONS, &Button_TOISLAND, &Button_HELP, &Button_MAINMENU}) {
    // i advances even past an empty slot, so a missing button leaves a gap: row i sits at _y + 70
    // + i * 58, putting help at _y + 244.
    if (*b) (*b)->SetPosition(_x + (_width - (*b)->_width) / 2.0f, _y + 70 + i * 58.0f);
    ++i;
  }
}

void TGameMenu::Draw() {
  if (Image) {
    TDialogStatic::Draw();
    return;
  }
  SetColor(90, 58, 30);
  DrawRect(0, 0, float(_width), float(_height));
  SetColor(255, 255, 255);
}

void TGameMenu::DePress(int code) {
  // A locked to-island button does nothing.
  if (code == Button_TOISLAND_ID && Button_TOISLAND && Button_TOISLAND->locked) return;
  // Ignoring presses during the slide-out stops a second button from replacing the choice already
  // made.
  if (Updater && Updater->IsHiding()) return;
  TDialogStatic::DePress(code);
}

void TGameMenu::HandleKeys() {
  if (KeyHit(KEY_ESCAPE)) DePress(Button_RESUME_ID);
}

void TGameMenu::DeliverResult() {
  if (delivered_) return;
  delivered_ = true;
  // The listener is held weakly; if it is gone, the choice goes nowhere.
  if (auto l = Listener.lock()) l->DePress(PressedID);
}

}  // namespace velmora
