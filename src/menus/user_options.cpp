/*
 * The player list dialog: AddedToManager builds the buttons and the list box, Rebuild fills the
 * list from G_Profiles, and PlaceButtons keeps every control at a fixed offset from the dialog's
 * corner. Presses reach DePress, which moves the 1-based selection for the arrows, handles the
 * yes/no answers of the delete question and passes every other code to TDialogStatic::DePress;
 * DeliverResult then acts on PressedID. g_pendingDelete keeps the dialog alive from the delete
 * question until its answer arrives.
 */
#include "menus/user_options.h"

#include "content/log.h"
#include "gui/gui_faces.h"
#include "gui/gui_hooks.h"
#include "gui/input_box.h"
#include "menus/profile.h"
#include "platform/input.h"
#include "shell/globals.h"

namespace velmora {

namespace {
// Codes the delete question sends back through DePress; they lie outside the button ids 1 to 6, so
// DePress can tell them apart.
constexpr int ANSWER_YES = 15001;
constexpr int ANSWER_NO = 15002;
// The list whose delete question is open (kept alive for the answer).
std::shared_ptr<TUserOptions> g_pendingDelete;
}  // namespace

// Rebuild runs before the widgets are registered, so the list already holds the players when it
// first appears; PlaceButtons comes last, once every control exists.
void TUserOptions::AddedToManager() {
  TWidgetRef self = shared_from_this();
  BUTTON_OK = CreateStripButton("IMAGE_GUI_BT_OK", Button_OK_ID, self);
  BUTTON_CANCEL = CreateStripButton("IMAGE_GUI_BT_CANCEL", Button_CANCEL_ID, self);
  BUTTON_NEW = CreateStripButton("IMAGE_MAINMENU_BUTTON_NEW", Button_NEW_ID, self);
  BUTTON_DELETE = CreateStripButton("IMAGE_MAINMENU_BUTTON_DELETE", Button_DELETE_ID, self);
  BUTTON_UP = CreateStripButton("IMAGE_MAINMENU_ARROW_UP", Button_ARROW_UP_ID, self, 32, 32);
  BUTTON_DOWN = CreateStripButton("IMAGE_MAINMENU_ARROW_DOWN", Button_ARROW_DOWN_ID, self, 32, 32);
  BUTTON_UP->TranslateX = BUTTON_UP->TranslateY = 1;
  BUTTON_DOWN->TranslateX = BUTTON_DOWN->TranslateY = 1;
  User_ListBox = std::make_shared<TListbox>();
  User_ListBox->Font = GuiFont("FONT_USERLIST");
  User_ListBox->Selector = GuiImage("IMAGE_MAINMENU_SELECTOR");
  User_ListBox->Resize(0, 0, 214, 300);
  Rebuild();
  for (const TWidgetRef& w : std::initializer_list<TWidgetRef>{User_ListBox, BUTTON_OK, BUTTON_CANCEL, BUTTON_NEW,
                                                               BUTTON_DELETE, BUTTON_UP, BUTTON_DOWN})
    G_WidgetManager.AddWidget(w);
  PlaceButtons();
}

void TUserOptions::Rebuild() {
  if (!User_ListBox) return;
  User_ListBox->List.clear();
  // Selected is 1-based and falls back to row 1 when the current profile is not in G_Profiles;
  // with profiles A, B, C and B current, it ends as 2.
  User_ListBox->Selected = 1;
  TProfileRef cur = CurrentProfile();
  for (size_t i = 0; i < G_Profiles.size(); ++i) {
    User_ListBox->List.push_back(G_Profiles[i]->name);
    if (G_Profiles[i] == cur) User_ListBox->Selected = int(i) + 1;
  }
  User_ListBox->ScrollTo(User_ListBox->Selected);
}

void TUserOptions::PlaceButtons() {
  auto at = [&](const TWidgetRef& w, float x, float y) {
    if (w) w->SetPosition(_x + x, _y + y);
  };
  at(BUTTON_OK, 41, 267);
  at(BUTTON_CANCEL, 169, 267);
  at(BUTTON_NEW, 41, 222);
  at(BUTTON_DELETE, 169, 222);
  at(BUTTON_UP, 265, 110);
  at(BUTTON_DOWN, 265, 158);
  // The list is 300 high unless the dialog is shorter than that; then it gets the dialog's height
  // minus 105, never below 0 (height 250 gives 145).
  if (User_ListBox) User_ListBox->Resize(_x + 60, _y + 105, 214, 300 > _height ? std::max(0, int(_height) - 105) : 300);
}

void TUserOptions::HandleKeys() {
  // Both keys are read before the Settled test, so presses made while the dialog is still moving
  // are read and then ignored.
  int enter = KeyHit(KEY_ENTER), escape = KeyHit(KEY_ESCAPE);
  if (!Settled()) return;
  if (enter) DePress(Button_OK_ID);
  else if (escape) DePress(Button_CANCEL_ID);
}

void TUserOptions::DePress(int code) {
  // The answers of the delete question arrive after the list has gone.
  if (code == ANSWER_YES || code == ANSWER_NO) {
    // Resetting g_pendingDelete can drop the last owner of this dialog; without this reference,
    // the rest of the method would run on a freed object.
    TWidgetRef keep = shared_from_this();
    g_pendingDelete.reset();
    if (code == ANSWER_NO) return;
    // deleteRow_ is the row saved when the question opened; the range check skips the removal if
    // the profile list has since shrunk.
    if (deleteRow_ >= 1 && deleteRow_ <= int(G_Profiles.size())) G_Profiles[size_t(deleteRow_ - 1)]->Remove();
    deleteRow_ = 0;
    Rebuild();
    // No player left: the list does not come back; the main menu asks for a
    // new name once the question has gone.
    if (G_Profiles.empty() && DeleteMessageBox) DeleteMessageBox->options = 2;
    return;
  }
  // closed_ is set on removal; from then on only the question's answers are handled.
  if (closed_) return;
  int n = User_ListBox ? int(User_ListBox->List.size()) : 0;
  if (code == Button_ARROW_UP_ID || code == Button_ARROW_DOWN_ID) {
    if (n == 0 || (Updater && Updater->IsHiding())) return;
    int s = User_ListBox->Selected + (code == Button_ARROW_UP_ID ? -1 : 1);
    // The selection wraps: with 3 rows, going up from 1 gives 3, and going down from 3 gives 1.
    if (s < 1) s = n;
    if (s > n) s = 1;
    User_ListBox->Selected = s;
    User_ListBox->ScrollTo(s);
    return;
  }
  TDialogStatic::DePress(code);
}

void TUserOptions::DeliverResult() {
  TWidgetRef self = shared_from_this();
  int row = User_ListBox ? User_ListBox->Selected : 0;
  // An empty list or a missing list box leaves valid false, so OK and DELETE do nothing.
  bool valid = row >= 1 && row <= int(G_Profiles.size());
  if (PressedID == Button_OK_ID) {
    if (valid) G_Profiles[size_t(row - 1)]->SetUser();
  } else if (PressedID == Button_NEW_ID) {
    // Over the limit, the name box is not opened; the message box explains instead.
    if (int(G_Profiles.size()) >= MAX_PROFILES) {
      // The limit is explained, then the list comes back (options 1).
      ShowMessageBox(2, self, GuiText(24, "There can be no more than five players."), 1, "IMAGE_GUI_BT_OK", "", 1);
    } else {
      ShowNameInputBox(0);
    }
  } else if (PressedID == Button_DELETE_ID && valid) {
    // The list is kept alive until the answer; the box then reopens it.
    deleteRow_ = row;
    // Holding the dialog in a global keeps it alive while the message box is open.
    g_pendingDelete = std::static_pointer_cast<TUserOptions>(self);
    DeleteMessageBox = ShowMessageBox(1, self, GuiText(25, "Do you really want to delete this player?"), 2,
                                      "IMAGE_GUI_BT_YES", "IMAGE_GUI_BT_NO", 1);
  }
}

void TUserOptions::RemovedFromManager() {
  // A second removal returns at once, so controls are never removed twice.
  if (removed_) return;
  removed_ = true;
  closed_ = true;
  for (const TWidgetRef& w : std::initializer_list<TWidgetRef>{User_ListBox, BUTTON_OK, BUTTON_CANCEL, BUTTON_NEW,
                                                               BUTTON_DELETE, BUTTON_UP, BUTTON_DOWN})
    RemoveControl(w);
}

TUserOptionsRef ShowUserOptions() {
  auto dlg = std::make_shared<TUserOptions>();
  TImageRef panel = GuiImage("IMAGE_MAINMENU_USER_FRAME");
  // Without the frame image, a plain 320 by 330 panel stands in for it.
  dlg->SetImage(panel ? panel : MakePanel(320, 330));
  dlg->Fadeable = 1;
  // Centred horizontally and placed just above the top edge, from where StartShow brings it in.
  dlg->SetPosition(float(G_VirtualCentreX - dlg->_width / 2), float(-dlg->_height));
  G_WidgetManager.AddWidget(dlg);
  dlg->StartShow();
  return dlg;
}

}  // namespace velmora
