/*
 * Builds the two name boxes on the shared TNameEntryDialog base. PrepareEntry sets the font, caret
 * and OK button; UpdateEntry applies the typed keys each update; Draw centres the name with the
 * caret after it. Each box's HandleKeys reads Enter (and Escape) every update but acts only once
 * Settled(), going through its own DePress, which refuses a closed box or an unconfirmable name
 * before passing to TDialogStatic::DePress. DeliverResult then hands the name on: TInputBox to its
 * listener, TInputBox2 to the profile hooks. RemovedFromManager acts once per box, removes its
 * buttons and calls the closing hook.
 */
#include "gui/input_box.h"

#include "gui/gui_faces.h"
#include "gui/gui_hooks.h"
#include "gui/message_box.h"
#include "gui/name_entry.h"
#include "platform/graphics_state.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/mouse.h"

namespace velmora {

namespace {

// These adapt the platform key queries to the function objects UpdateNameEntry takes.
int HitKey(int vk) { return KeyHit(vk); }
int HeldKey(int vk) { return KeyDown(vk); }

// Without the frame picture in the data set, a painted 270 x 180 panel is used.
TImageRef NamePanel() {
  TImageRef panel = GuiImage("IMAGE_MAINMENU_NAME_FRAME");
  return panel ? panel : MakePanel(270, 180);
}

template <class T>
std::shared_ptr<T> OpenNameBox(const std::shared_ptr<T>& box) {
  box->SetImage(NamePanel());
  // The box starts horizontally centred and just above the top edge (y = -height), so StartShow
  // slides it in. For example, a 270-wide box with centre 400 starts at x = 265.
  box->SetPosition((float)(G_VirtualCentreX - box->_width / 2), (float)-box->_height);
  G_WidgetManager.AddWidget(box);
  box->StartShow();
  return box;
}

}  // namespace

// ---- shared ---------------------------------------------------------------

bool TNameEntryDialog::CanConfirm() const { return !closed_ && IsSafeProfileName(Name); }

void TNameEntryDialog::PrepareEntry(const TWidgetRef& self) {
  if (!Font) Font = GuiFont("FONT_USERLIST");
  Line = TBlinkLine(FontLineHeight(Font) - 4);
  // The OK button is a separate widget in the manager, not a child drawn by the box.
  Button_OK = CreateStripButton("IMAGE_GUI_BT_OK", Button_OK_ID, self);
  G_WidgetManager.AddWidget(Button_OK);
}

void TNameEntryDialog::Update(float dt) {
  dt_ = dt;
  TDialogStatic::Update(dt);
}

void TNameEntryDialog::UpdateEntry() {
  // Keys are read every update (a key refused now is not typed later); the
  // name no longer changes once the box slides out.
  std::string n = Name;
  UpdateNameEntry(n, HitKey, HeldKey);
  if (!(Updater && Updater->IsHiding())) Name = n;
  Line.Update(dt_);
}

void TNameEntryDialog::Draw() {
  TGraphicsStateGuard guard;
  DrawImage(Image, 0, 0);
  SetImageFont(Font);
  SetColor(255, 255, 255);
  // With the fallback font, the name is written in dark ink on the parchment instead of white.
  if (IsFallbackFont(Font)) SetColor(0x4A, 0x35, 0x20);
  const int lh = FontLineHeight(Font);
  // The text sits a little above the middle: with height 180 and line height 24 it starts at y =
  // 90 - 24 + 12 = 78.
  const float ty = (float)(_height / 2 - lh + 12);
  const int tw = (int)TextWidth(Name);
  const float tx = (float)(int)(_width / 2 - tw / 2);
  DrawText(Name, tx, ty);
  // The caret follows the text one pixel after its right end.
  Line.Draw(tx + tw + 1, ty + 2);
}

// ---- TInputBox ------------------------------------------------------------

void TInputBox::AddedToManager() {
  TWidgetRef self = shared_from_this();
  Fadeable = 1;
  PrepareEntry(self);
  BUTTON_CANCEL = CreateStripButton("IMAGE_GUI_BT_CANCEL", Button_CANCEL_ID, self);
  G_WidgetManager.AddWidget(BUTTON_CANCEL);
  PlaceButtons();
}

void TInputBox::PlaceButtons() {
  // Both offsets are taken from the box's current position.
  if (Button_OK) Button_OK->SetPosition(_x + 5, _y + 127);
  if (BUTTON_CANCEL) BUTTON_CANCEL->SetPosition(_x + 137, _y + 127);
}

void TInputBox::HandleKeys() {
  UpdateEntry();
  // Both keys are read before the Settled() check, so a key hit while the box slides in is used up
  // and never taken as an answer later.
  const int enter = KeyHit(KEY_ENTER);
  const int escape = KeyHit(KEY_ESCAPE);
  if (!Settled()) return;
  if (enter)
    DePress(Button_OK_ID);
  else if (escape)
    DePress(Button_CANCEL_ID);
}

void TInputBox::DePress(int code) {
  if (closed_) return;
  // OK with an unsafe name is ignored; Cancel always passes.
  if (code == Button_OK_ID && !CanConfirm()) return;
  TDialogStatic::DePress(code);
}

void TInputBox::DeliverResult() {
  // Any press other than OK, Cancel included, reports an empty name.
  if (auto l = Listener.lock()) l->InputFinished(ID, PressedID == Button_OK_ID ? Name : std::string());
}

void TInputBox::RemovedFromManager() {
  // The guard makes a second removal do nothing, so the buttons are removed and the player list
  // reopens only once.
  if (removed_) return;
  removed_ = true;
  closed_ = true;
  RemoveControl(Button_OK);
  RemoveControl(BUTTON_CANCEL);
  if (G_OpenPlayerListHook) G_OpenPlayerListHook();
}

// ---- TInputBox2 -----------------------------------------------------------

void TInputBox2::AddedToManager() {
  PrepareEntry(shared_from_this());
  PlaceButtons();
}

void TInputBox2::PlaceButtons() {
  if (Button_OK) Button_OK->SetPosition(_x + 70, _y + 127);
}

void TInputBox2::HandleKeys() {
  UpdateEntry();
  const int enter = KeyHit(KEY_ENTER);
  // This box cannot be cancelled, but Escape pressed into it is still its
  // own: left unread, the screen below would take it once the box closes.
  KeyHit(KEY_ESCAPE);
  if (Settled() && enter) DePress(Button_OK_ID);
}

void TInputBox2::DePress(int code) {
  // An empty or unsafe name cannot be confirmed; a box that has gone takes
  // no more presses (the duplicate-name message reports back to it).
  if (closed_ || removed_ || !CanConfirm()) return;
  TDialogStatic::DePress(code);
}

void TInputBox2::DeliverResult() {
  TWidgetRef self = shared_from_this();
  const std::string name = Name;
  // For a taken name, the box removes itself, which runs RemovedFromManager, and the profile is
  // not created. The message box has this box as its listener with options 1, so on closing it
  // removes the box again (the removed_ guard makes that a no-op) and reopens the player list.
  if (G_ProfileExistsHook && G_ProfileExistsHook(name)) {
    G_WidgetManager.RemoveWidget(self);
    ShowMessageBox(1, self, GuiText(43, "This name is taken. Please choose another one."), 1, "IMAGE_GUI_BT_OK", "",
                   1);
    return;
  }
  if (G_NewProfileHook) G_NewProfileHook(name);
}

void TInputBox2::RemovedFromManager() {
  if (removed_) return;
  removed_ = true;
  closed_ = true;
  RemoveControl(Button_OK);
  if (G_NameBoxClosedHook) G_NameBoxClosedHook();
  G_Mouse.Bt1Up = 0;
}

TInputBox2Ref ShowNameInputBox(int options) {
  auto box = std::make_shared<TInputBox2>();
  box->options = options;
  return OpenNameBox(box);
}

TInputBoxRef ShowInputBox(const TWidgetRef& listener, int id) {
  auto box = std::make_shared<TInputBox>();
  box->Listener = listener;
  box->ID = id;
  return OpenNameBox(box);
}

}  // namespace velmora
