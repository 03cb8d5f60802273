/*
 * ShowMessageBox fills a TMessageBox, gives it the message panel or a painted one, places it above
 * the screen and starts its slide. AddedToManager creates one or two strip buttons and picks the
 * text's top from its wrapped height; HandleKeys turns Enter and Escape into button presses once
 * the box has settled. DeliverResult sends PressedID x ID to the listener. RemovedFromManager acts
 * once: it drops the buttons and carries out `options`.
 */
#include "gui/message_box.h"

#include "core/bytes.h"
#include "gui/gui_faces.h"
#include "gui/gui_hooks.h"
#include "platform/graphics_state.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/text_wrap.h"

namespace velmora {

namespace {

// "IMAGE_GUI_BT_CANCEL" -> "Cancel".
std::string CaptionFromName(const std::string& name) {
  std::string s = name;
  // Takes the part after the last "_BT_", lower-cases it, turns underscores into spaces and
  // capitalises the first letter. A name without "_BT_" is used whole.
  const size_t p = s.rfind("_BT_");
  if (p != std::string::npos) s = s.substr(p + 4);
  s = Lower(s);
  for (char& c : s)
    if (c == '_') c = ' ';
  if (!s.empty()) s[0] = (char)UpperByte((unsigned char)s[0]);
  return s;
}

}  // namespace

TButtonWidgetRef CreateStripButton(const std::string& name, int id, const TWidgetRef& listener, int w, int h) {
  // The button starts without a picture; its strip or painted face is set below.
  auto b = CreateButton(0, 0, nullptr, "", id, listener);
  if (TImageRef strip = GuiImage(name)) {
    b->SetAnim(strip);
  } else {
    b->SetAnim(MakeButtonStrip(w, h));
    b->Label = CaptionFromName(name);
    b->Font = GuiFont("FONT_POPUP");
  }
  return b;
}

void TMessageBox::AddedToManager() {
  TWidgetRef self = shared_from_this();
  if (options != 0) {
    if (auto l = Listener.lock()) l->Fadeable = 0;
  }
  // A single button answers with Button_0_ID; two buttons answer with Button_1_ID and Button_2_ID.
  if (ButtonsCount <= 1) {
    Button_1 = CreateStripButton(ButtonName1, Button_0_ID, self);
    G_WidgetManager.AddWidget(Button_1);
  } else {
    Button_1 = CreateStripButton(ButtonName1, Button_1_ID, self);
    Button_2 = CreateStripButton(ButtonName2, Button_2_ID, self);
    G_WidgetManager.AddWidget(Button_1);
    G_WidgetManager.AddWidget(Button_2);
  }
  if (!Font) Font = GuiFont("FONT_POPUP");
  TGraphicsStateGuard guard;
  SetImageFont(Font);
  // This measures the wrapped height at the text width to choose the text's top: under 180 it
  // starts at 95, taller text at 75.
  const int h = DrawTextWrapped(0.0f, 0.0f, Text, (float)(_width - 50), 1, 0);
  text_y = h < 180 ? 95 : 75;
  PlaceButtons();
}

void TMessageBox::PlaceButtons() {
  const float by = _y + 170;
  if (ButtonsCount <= 1) {
    if (Button_1) Button_1->SetPosition((float)(int)(_x + _width / 2 - Button_1->_width / 2), by);
  } else {
    const float mid = _x + _width / 2;
    // Two buttons meet at the middle with a 4 pixel gap: 120 wide at mid 200 gives x 80 and 204.
    if (Button_1) Button_1->SetPosition((float)(int)(mid - Button_1->_width), by);
    if (Button_2) Button_2->SetPosition((float)(int)(mid + 4), by);
  }
}

void TMessageBox::HandleKeys() {
  // Keys are read every update, so a key hit while the box slides in is
  // used up then and never taken as an answer later.
  const int enter = KeyHit(KEY_ENTER);
  const int escape = KeyHit(KEY_ESCAPE);
  if (!Settled()) return;
  if (ButtonsCount <= 1) {
    if (enter) DePress(Button_0_ID);
  } else if (enter) {
    DePress(Button_1_ID);
  } else if (escape) {
    DePress(Button_2_ID);
  }
}

void TMessageBox::Draw() {
  TGraphicsStateGuard guard;
  DrawImage(Image, 0, 0);
  SetImageFont(Font);
  // The box is parchment: its text is written in ink, whatever the font.
  SetColor(0x4A, 0x35, 0x20);
  DrawTextWrapped(30.0f, (float)text_y, Text, (float)(_width - 50), 1, 1);
}

void TMessageBox::DeliverResult() {
  // The result is the pressed button's id times the box id: Button_1_ID with ID 3 gives 45003, and
  // an ID of 0 always gives 0.
  const int code = PressedID * ID;
  mResult = code;
  if (auto l = Listener.lock()) l->DePress(code);
}

void TMessageBox::RemovedFromManager() {
  // Removing a widget twice calls this twice: act once.
  if (removed_) return;
  removed_ = true;
  closed_ = true;
  RemoveControl(Button_1);
  RemoveControl(Button_2);
  // Options 1 and 2 both remove the listener; only option 1 also reopens the player list.
  if (options == 1 || options == 2) {
    if (auto l = Listener.lock()) G_WidgetManager.RemoveWidget(l);
    if (options == 1 && G_OpenPlayerListHook) G_OpenPlayerListHook();
  }
}

TMessageBoxRef ShowMessageBox(int id, const TWidgetRef& listener, const std::string& text, int buttons,
                              const std::string& buttonName1, const std::string& buttonName2, int options) {
  auto box = std::make_shared<TMessageBox>();
  box->ID = id;
  box->Listener = listener;
  box->Text = text;
  // Any count of 2 or more becomes 2; anything else, 0 or negative included, becomes 1.
  box->ButtonsCount = buttons >= 2 ? 2 : 1;
  box->ButtonName1 = buttonName1;
  box->ButtonName2 = buttonName2;
  box->options = options;
  TImageRef panel = GuiImage("IMAGE_GUI_MESSAGE_BOX");
  box->SetImage(panel ? panel : MakePanel(400, 240));
  box->Fadeable = 1;
  box->SetPosition((float)(G_VirtualCentreX - box->_width / 2), (float)-box->_height);
  G_WidgetManager.AddWidget(box);
  box->StartShow();
  return box;
}

}  // namespace velmora
