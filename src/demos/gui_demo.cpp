// The controls view (velmora --gui-demo): every control of the interface in
// each of its states (normal, hover, pressed, locked, checked, dragging), a
// message box (waiting modally or not), the name boxes, and every listener
// notification written to the event log and shown at the bottom. Pictures
// come from the data set where it has them, else they are painted in code.
#include <cmath>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/log.h"
#include "content/res_manager.h"
#include "core/bytes.h"
#include "core/stream.h"
#include "demos/demos.h"
#include "gui/button_widget.h"
#include "gui/checkbox.h"
#include "gui/dialog.h"
#include "gui/dialog_button.h"
#include "gui/gui_faces.h"
#include "gui/gui_hooks.h"
#include "gui/hyper_link.h"
#include "gui/input_box.h"
#include "gui/listbox.h"
#include "gui/message_box.h"
#include "gui/message_label.h"
#include "gui/progress_bar.h"
#include "gui/scroll_bar_h.h"
#include "platform/graphics_state.h"
#include "shell/app.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/text_wrap.h"
#include "shell/widget.h"

namespace velmora {

namespace {

// Control ids handed to each control and reported back in DePress and the listener calls, so they
// appear in the log as in "DePress 1"; checkboxes use the 20s, sliders the 30s and the framed
// window the 40s.
enum : int {
  ID_NORMAL = 1, ID_BLINK = 2, ID_LOCKED = 3, ID_STRETCH = 4, ID_MESSAGE = 5, ID_WAIT = 6,
  ID_NAMEBOX = 7, ID_NEWPLAYER = 8, ID_LIST_UP = 9, ID_LIST_DOWN = 10, ID_LINK = 11,
  ID_CHECK_SOUND = 20, ID_CHECK_MUSIC = 21, ID_CHECK_LOCKED = 22,
  ID_SLIDER = 30, ID_SLIDER_LOCKED = 31, ID_WINDOW = 40, ID_WINDOW_CLOSE = 41,
};

// The data set's picture, or the painted stand-in.
TImageRef Pick(const std::string& id, const TImageRef& fallback) {
  // GuiImage may give nothing; then the painted picture, which is always built, is used.
  TImageRef img = GuiImage(id);
  return img ? img : fallback;
}

// A font with more room between lines, so list rows (0.8 of a line) do
// not touch when the built-in font stands in for the data set's.
class TSpacedFont : public TImageFont {
 public:
  // Wraps another font; only the built-in font is changed, in colour and line height.
  explicit TSpacedFont(TImageFontRef f) : f_(std::move(f)) {}
  void DrawString(const std::string& t, float x, float y) override {
    // The built-in font is drawn in the ink brown, overriding the colour the caller set.
    if (IsFallbackFont(f_)) SetColor(0x4A, 0x35, 0x20);
    f_->DrawString(t, x, y);
  }
  float StringWidth(const std::string& t) override { return f_->StringWidth(t); }
  // Only the built-in font gets 1.5 times its height: 12 px becomes 18, so a row of 0.8 line is
  // 14.4 px.
  float StringHeight(const std::string& t) override { return f_->StringHeight(t) * (IsFallbackFont(f_) ? 1.5f : 1.0f); }

 private:
  TImageFontRef f_;
};

// Each notification goes to the log as a message under "gui demo".
void LogEvent(const std::string& text) { LogWrite(text, LOG_MESSAGE, "gui demo"); }

// The full-screen widget that every control reports to (it is passed as their listener); it builds
// the controls, logs their notifications and draws the labels and the notification box.
class TGuiDemoScreen : public TWidget {
 public:
  TImageRef Backdrop;
  TImageFontRef Font;
  TImageFontRef Ink;  // text printed on the parchment
  std::deque<std::string> Lines;  // the latest notifications
  TButtonWidgetRef Normal, Blink, Locked;
  TDialogButtonRef Stretch;
  TListboxRef List;
  TScrollBarHRef Slider, SliderLocked;
  TProgressBarRef Bar;
  TSimpleProgressBarRef BarH, BarV;
  TDialogRef Window;
  // Player names in lower case, consulted and extended through the profile hooks.
  std::set<std::string> Players{"ann", "bob"};
  int hovered = 0;       // control under the pointer (for deduplicated hover lines)
  int lastSelected = 0;  // list selection last logged
  // Frames since start; Update runs the two simple bars through one cycle every 240 frames.
  int frames = 0;
  // Reported through the "gui_events" probe field.
  int total = 0;         // notifications so far

  // Writes a notification to the log and keeps it on screen. A line equal to the last one is
  // dropped, and only the last five are kept: the sixth pushes out the oldest.
  void Note(const std::string& text) {
    // A slider held still repeats its value every frame: one line is enough.
    if (!Lines.empty() && Lines.back() == text) return;
    LogEvent(text);
    ++total;
    Lines.push_back(text);
    while (Lines.size() > 5) Lines.pop_front();  // as many as the log's box holds
  }

  void Build();
  void Update(float dt) override;
  void Draw() override;

  void DePress(int id) override;
  void EventMouseEnter(int id) override {
    if (id == hovered) return;  // the manager repeats enters every frame
    hovered = id;
    Note("EventMouseEnter " + std::to_string(id));
  }
  void EventMouseLeave(int id) override {
    // Clearing hovered lets the next enter of the same control be logged again.
    if (hovered == id) hovered = 0;
    Note("EventMouseLeave " + std::to_string(id));
  }
  void EventMouseOver(int id) override {}  // every frame while hovered: not logged
  void CheckBoxChecked(int id, int state) override {
    Note("CheckBoxChecked " + std::to_string(id) + " " + std::to_string(state));
  }
  void ScrollBarChanged(int id, float value) override {
    // The value is rounded to three places (0.61234 gives 0.612). The big bar follows the slider
    // as a percentage, so 0.6 gives 60, matching its starting state.
    Note("ScrollBarChanged " + std::to_string(id) + " " + FloatToStr(std::round(value * 1000) / 1000));
    if (Bar) Bar->SetState(value * 100);
  }
  void InputFinished(int id, const std::string& text) override {
    Note("InputFinished " + std::to_string(id) + " '" + text + "'");
  }
};

// Makes a button reporting to screen, gives it a painted w by h strip and the font, and registers
// it; callers keep the result to change it later.
TButtonWidgetRef AddButton(const TWidgetRef& screen, float x, float y, int w, int h, const std::string& label,
                           int id, const TImageFontRef& font) {
  auto b = CreateButton(x, y, nullptr, label, id, screen, 2, 2);
  b->SetAnim(MakeButtonStrip(w, h));
  b->Font = font;
  G_WidgetManager.AddWidget(b);
  return b;
}

// Uses shared_from_this, so it must run after the screen is owned by a shared_ptr, as RunGuiDemo
// does.
void TGuiDemoScreen::Build() {
  TWidgetRef self = shared_from_this();
  Font = GuiFont("FONT_POPUP");
  Ink = GuiFont("FONT_USERLIST");
  Backdrop = MakePanel(800, 600);
  Resize(0, 0, 800, 600);

  Normal = AddButton(self, 20, 50, 140, 44, "Normal", ID_NORMAL, Font);
  Blink = AddButton(self, 170, 50, 140, 44, "Blinking", ID_BLINK, Font);
  Blink->blink = TButtonBlink::BRIGHTEN;
  Locked = AddButton(self, 320, 50, 140, 44, "Locked", ID_LOCKED, Font);
  Locked->locked = 1;
  Locked->LockedImage = MakeLockedFace(140, 44);
  // A dialog button drawn 200 wide from a 16 by 44 sheet.
  Stretch = CreateDialogButton(ID_STRETCH, MakeDialogButtonSheet(16, 44), self, 470, 50, 200, "Stretched", Font);
  G_WidgetManager.AddWidget(Stretch);

  AddButton(self, 20, 104, 140, 44, "Message", ID_MESSAGE, Font);
  AddButton(self, 170, 104, 140, 44, "Ask & wait", ID_WAIT, Font);
  AddButton(self, 320, 104, 140, 44, "Name box", ID_NAMEBOX, Font);
  AddButton(self, 470, 104, 140, 44, "New player", ID_NEWPLAYER, Font);
  AddButton(self, 620, 104, 140, 44, "Window", ID_WINDOW, Font);

  // One pair of faces serves all three checkboxes; the third is locked.
  const TImageRef on = Pick("IMAGE_GUI_CHECKBOX_ON", MakeCheckFace(28, true));
  const TImageRef off = Pick("IMAGE_GUI_CHECKBOX_OFF", MakeCheckFace(28, false));
  G_WidgetManager.AddWidget(CreateCheckbox(on, off, 1, 30, 180, ID_CHECK_SOUND, self));
  G_WidgetManager.AddWidget(CreateCheckbox(on, off, 0, 30, 216, ID_CHECK_MUSIC, self));
  auto lockedBox = CreateCheckbox(on, off, 0, 30, 252, ID_CHECK_LOCKED, self);
  lockedBox->Locked = 1;
  G_WidgetManager.AddWidget(lockedBox);

  // Builds one horizontal slider from four pictures, then places it, sets its starting value and
  // whether it is locked.
  auto slider = [&](int id, float y, float value, int locked) {
    auto s = CreateScrollBarH(Pick("IMAGE_GUI_SCROLL_EMPTY", MakeTrack(240, 14, false)),
                              Pick("IMAGE_GUI_SCROLL_FULL", MakeTrack(240, 14, true)),
                              Pick("IMAGE_GUI_SCROLL_MARKER_OFF", MakeMarker(26, false)),
                              Pick("IMAGE_GUI_SCROLL_MARKER_ON", MakeMarker(26, true)), 30, id, self);
    s->SetPosition(230, y);
    s->Value = value;
    s->Locked = locked;
    G_WidgetManager.AddWidget(s);
    return s;
  };
  Slider = slider(ID_SLIDER, 190, 0.6f, 0);
  SliderLocked = slider(ID_SLIDER_LOCKED, 240, 0.3f, 1);

  List = std::make_shared<TListbox>();
  // The list's font is the ink font wrapped so its rows get more room.
  List->Font = std::make_shared<TSpacedFont>(Ink);
  List->Resize(560, 172, 220, 150);
  G_WidgetManager.AddWidget(List);
  for (const char* n : {"Ann", "Bob", "Cid", "Dee", "Eve", "Fay", "Gus", "Hal", "Ivy", "Jon", "Kim", "Lou"})
    List->List.push_back(n);
  // Seeded so the starting selection is not logged on the first Update.
  lastSelected = List->Selected;
  AddButton(self, 560, 328, 106, 34, "Up", ID_LIST_UP, Font);
  AddButton(self, 674, 328, 106, 34, "Down", ID_LIST_DOWN, Font);

  auto link = CreateHyperLink("Read the credits", Font, ID_LINK, self);
  link->Resize(20, 296, 240, 24);
  G_WidgetManager.AddWidget(link);

  // The big bar is moved only by the slider, through ScrollBarChanged.
  Bar = std::make_shared<TProgressBar>();
  Bar->Image = MakeBarFill(300, 22, 0x3D, 0xB8, 0x3A);
  Bar->ImageLight = MakeBarLight(300, 22);
  Bar->ImageBorder = MakeBarBorder(16, 22);
  Bar->Resize(230, 300, 300, 22);
  Bar->MouseSensetive = 0;
  Bar->SetState(60);
  G_WidgetManager.AddWidget(Bar);
  BarH = std::make_shared<TSimpleProgressBar>();
  BarH->ImageBack = MakeTrack(300, 16, false);
  BarH->ImageFront = MakeTrack(300, 16, true);
  BarH->Resize(230, 340, 300, 16);
  BarH->MouseSensetive = 0;
  G_WidgetManager.AddWidget(BarH);
  BarV = std::make_shared<TSimpleProgressBar>();
  BarV->VerticalMode = 1;
  BarV->ImageBack = MakeBarFill(18, 90, 0x3A, 0x24, 0x12);
  BarV->ImageFront = MakeBarFill(18, 90, 0x2F, 0x62, 0xD8);
  BarV->Resize(540, 280, 18, 90);
  BarV->MouseSensetive = 0;
  G_WidgetManager.AddWidget(BarV);
}

void TGuiDemoScreen::Update(float dt) {
  ++frames;
  // Progress in percent over 240 frames: at frame 60 it is 25, so BarH shows 25 and BarV 75.
  const float p = (float)(frames % 240) / 240.0f * 100.0f;
  if (BarH) BarH->SetState(p);
  if (BarV) BarV->SetState(100 - p);
  // The list selection is checked each frame and a line is logged only when it changes.
  if (List && List->Selected != lastSelected) {
    lastSelected = List->Selected;
    Note("ListSelected " + std::to_string(lastSelected) + " '" + List->GetSelected() + "'");
  }
}

void TGuiDemoScreen::Draw() {
  // The guard restores the graphics state when Draw returns.
  TGraphicsStateGuard guard;
  DrawImage(Backdrop, 0, 0);
  // Labels on the parchment in its ink font; the built-in font is inked.
  SetImageFont(Ink);
  // Labels get the brown ink only when Ink is the built-in font; the colour is reset to white
  // after each one.
  const bool ink = IsFallbackFont(Ink);
  auto text = [&](const std::string& s, float x, float y) {
    if (ink) SetColor(0x4A, 0x35, 0x20);
    DrawText(s, x, y);
    SetColor(255, 255, 255);
  };
  text("Controls: hover, press, drag; Enter and Escape answer boxes", 24, 22);
  text("Sound", 66, 186);
  text("Music", 66, 222);
  text("Locked", 66, 258);
  // The slider value as a whole percentage: 0.6 shows "Volume 60".
  text("Volume " + IntToStr((int)std::lround(Slider ? Slider->Value * 100 : 0)), 230, 166);
  text("Players", 560, 152);
  // The notification log.
  SetColor(0x3A, 0x24, 0x12);
  SetAlpha(0.85f);
  DrawRect(20, 380, 760, 200);
  SetAlpha(1);
  SetImageFont(Font);
  SetColor(255, 244, 214);
  DrawText("Notifications", 32, 388);
  float y = 414;
  // At most five lines, each a line height plus 4 px below the last.
  for (const std::string& l : Lines) {
    DrawText(l, 32, y);
    y += FontLineHeight(Font) + 4;
  }
}

// Every press is logged first, then handled by id; unknown ids do nothing more.
void TGuiDemoScreen::DePress(int id) {
  Note("DePress " + std::to_string(id));
  TWidgetRef self = shared_from_this();
  switch (id) {
    case ID_NORMAL:
    case ID_STRETCH: {
      // The label appears by the Normal button for both Normal and Stretch.
      auto label = CreateMessageLabel("Clicked!", Normal->_x + 70, Normal->_y + 20, 160, 30, Font, -0.6f, 70);
      label->Color = NewColor(255, 244, 214);
      label->Color->StartColor(255, 244, 214, 1);
      label->Color->EndColor(255, 211, 77, 1);
      label->MouseSensetive = 0;
      G_WidgetManager.AddWidget(label);
      break;
    }
    case ID_BLINK:
      Blink->blink = Blink->blink == TButtonBlink::NONE ? TButtonBlink::BRIGHTEN : TButtonBlink::NONE;
      break;
    // The locked button gets only its log line.
    case ID_LOCKED:
      break;
    case ID_MESSAGE:
      // The box reports its answer to this screen as listener.
      ShowMessageBox(2, self, "Do you like the planks?\\nEnter says yes, Escape says no.", 2, "IMAGE_GUI_BT_YES",
                     "IMAGE_GUI_BT_NO", 0);
      break;
    case ID_WAIT: {
      auto box = ShowMessageBox(1, nullptr, "A modal wait: the screen below is frozen until you answer.", 1,
                                "IMAGE_GUI_BT_OK", "", 0);
      // WaitForResult returns the answer, which is logged once it is given.
      const int result = box->WaitForResult(1);
      Note("WaitForResult " + std::to_string(result));
      break;
    }
    case ID_NAMEBOX:
      ShowInputBox(self, ID_NAMEBOX);
      break;
    case ID_NEWPLAYER:
      ShowNameInputBox(0);
      break;
    case ID_WINDOW: {
      // Only one window at a time: while the manager still holds it, a press does nothing.
      if (Window && G_WidgetManager.Contains(Window.get())) break;
      Window = std::make_shared<TDialog>();
      Window->SetImage(MakeFrameSheet(24));
      Window->mDialogHeader = "A framed window";
      Window->mDialogLines = "Drag me by my frame. My close button moves with me.";
      Window->HEADER_FONT = Font;
      Window->LINES_FONT = Font;
      Window->COLOR_HEADER = NewColor(0x3A, 0x24, 0x12);
      Window->COLOR_LINES = NewColor(0x4A, 0x35, 0x20);
      // The insets leave 70 px at the bottom for the close button.
      Window->mContentInsets = TRect(24, 24, 24, 70);
      Window->Modal = 1;
      Window->Fadeable = 1;
      Window->fade_state = 1;
      // The height comes from the content at 340 px wide; the window is then centred.
      Window->Resize(0, 0, 340, Window->GetPreferredHeight(340));
      Window->CenterToScreen();
      auto close = CreateButton(0, 0, nullptr, "Close", ID_WINDOW_CLOSE, self, 2, 2);
      close->SetAnim(MakeButtonStrip(120, 40));
      close->Font = Font;
      // At x 110 the 120 px button is centred in the 340 px window: (340 - 120) / 2 = 110.
      Window->AddChild(close, 110, Window->_height - 60);
      G_WidgetManager.AddWidget(Window);
      break;
    }
    case ID_WINDOW_CLOSE:
      if (Window) G_WidgetManager.RemoveWidget(Window);
      Window.reset();
      break;
    case ID_LIST_UP:
      if (List) List->Scroll(-1);
      break;
    case ID_LIST_DOWN:
      if (List) List->Scroll(1);
      break;
    default:
      break;
  }
}

// Loads the data set's interface pictures when a resource list is at hand.
void LoadInterfaceResources() {
  // Loads only when a resource manager exists and is still empty, res.xml is found, and loading it
  // returns more than zero; then the scopes "Init" and "Menu" are loaded.
  if (!G_ResManager || !G_ResManager->Resources.Empty()) return;
  if (FileType("res.xml") != 1) return;
  if (LoadResourceFile("res.xml") <= 0) return;
  for (const char* scope : {"Init", "Menu"}) G_ResManager->LoadScope(scope);
}

}  // namespace

// The screen is added to the manager before Build, which needs the shared owner. The hooks hold
// the screen, so it outlives the loop, and they are reset after the loop ends.
int RunGuiDemo(const std::vector<std::string>& args) {
  LoadInterfaceResources();
  LogWrite("GUI demo", LOG_DIVIDER, "gui demo");
  auto screen = std::make_shared<TGuiDemoScreen>();
  G_WidgetManager.AddWidget(screen);
  screen->Build();
  // Names are compared in lower case, so "Ann" counts as the existing "ann".
  G_ProfileExistsHook = [screen](const std::string& name) { return screen->Players.count(Lower(name)) > 0; };
  G_NewProfileHook = [screen](const std::string& name) {
    screen->Players.insert(Lower(name));
    screen->Note("NewPlayer '" + name + "'");
  };
  // Text number 43 gets the "name taken" message; any other number gets an empty string.
  G_GuiTextHook = [](int n) { return n == 43 ? std::string("That name is taken already.") : std::string(); };
  // The controls view has no player list for a closed input box to return to.
  G_OpenPlayerListHook = nullptr;
  // The probe field reports how many notifications have been logged.
  RegisterProbeField("gui_events", [screen] { return std::to_string(screen->total); });
  RunMainLoop();
  ResetGuiHooks();
  return 0;
}

}  // namespace velmora
