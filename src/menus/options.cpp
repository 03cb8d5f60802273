/*
 * Stores and applies the player's options, and runs the options dialog. options.dat holds three
 * little-endian floats (sound, music, sensitivity) and then flag bytes for full screen, wide
 * screen and custom cursor. A 14-byte file without the cursor byte is read and then rewritten at
 * 15 bytes. The dialog changes the globals as the player moves its controls, after taking a
 * snapshot of them when it opens. On close, DeliverResult saves on OK and otherwise puts the
 * snapshot back. Display switches happen at once only when the canvas keeps its size; otherwise
 * they are marked pending for the next start.
 */
#include "menus/options.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "content/log.h"
#include "core/stream.h"
#include "game/game_hooks.h"
#include "gui/gui_faces.h"
#include "gui/gui_hooks.h"
#include "gui/message_box.h"
#include "menus/menus_install.h"
#include "menus/profile.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/input.h"
#include "platform/system.h"
#include "shell/app.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/sound.h"

namespace velmora {

int G_FullScreenPending = 0;
int G_WideScreenPending = 0;
std::function<void()> TOptions::OpenCredits;

namespace {

// Builds the value byte by byte, so the file reads the same whatever the host's byte order.
float ReadF32(const uint8_t* p) {
  uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// Inverse of ReadF32: writes the four bytes lowest first.
void PutF32(std::vector<uint8_t>& out, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}

float Volume(float v, float def) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : def; }

// Within 0.01 of 4:3. For example 1.333 counts, while 1.6 for 16:10 does not.
bool AspectIs43() { return std::fabs(G_Aspect - 4.0f / 3.0f) < 0.01f; }

TOptionsValues FromGlobals() {
  TOptionsValues v;
  v.sound = G_SoundVolume;
  v.music = G_MusicVolume;
  v.sens = G_MouseSensitivity;
  v.fullScreen = G_FullScreen ? 1 : 0;
  v.wideScreen = G_WideScreen ? 1 : 0;
  v.customCursor = G_CustomCursor ? 1 : 0;
  return v;
}

void ToGlobals(const TOptionsValues& v) {
  G_SoundVolume = v.sound;
  G_MusicVolume = v.music;
  G_MouseSensitivity = v.sens;
  G_FullScreen = v.fullScreen;
  G_WideScreen = v.wideScreen;
  G_CustomCursor = v.customCursor;
}

// Opens the display in the current option state; false when nothing opens.
bool OpenDisplay(bool full) {
  ComputeDisplayMode(G_DesktopWidth, G_DesktopHeight, full);
  int w = G_ScreenWidth, h = G_ScreenHeight;
  int depth = full ? G_ColourDepth : 0;
  // The same mode is tried twice, then once more with the software driver before giving up. A
  // window asks for depth 0.
  bool ok = Graphics(w, h, depth, 60) || Graphics(w, h, depth, 60);
  if (!ok) {
    G_DriverChoice = TDriver::SOFTWARE;
    SetGraphicsDriver(TDriver::SOFTWARE);
    ok = Graphics(w, h, depth, 60);
  }
  if (!ok) return false;
  // Set after the mode opens, because that is when the display exists to take it.
  SetVirtualResolution(G_VirtualWidth, G_VirtualHeight);
  SetBlend(ALPHA);
  if (FileType("Velmora.ico") == 1) SetWindowIconFile("Velmora.ico");
  if (!full) CentreWindow();
  G_FullScreenActive = full ? 1 : 0;
  LogWrite(std::string("display: ") + (full ? "full screen " : "window ") + std::to_string(G_ScreenWidth) + "x" +
               std::to_string(G_ScreenHeight),
           LOG_MESSAGE);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- file

TOptionsParse ParseOptions(const uint8_t* b, size_t n, TOptionsValues& out, int cursor) {
  // Reset first, so a BAD result leaves plain defaults in `out`.
  out = TOptionsValues();
  if (n < 14) return TOptionsParse::BAD;
  out.sound = Volume(ReadF32(b), TOptions::DefSoundVol);
  out.music = Volume(ReadF32(b + 4), TOptions::DefMusicVol);
  out.sens = Volume(ReadF32(b + 8), TOptions::DefSens);
  out.fullScreen = b[12] ? 1 : 0;
  out.wideScreen = b[13] ? 1 : 0;
  // Exactly 14 bytes is the older layout: the cursor flag comes from the caller. Bytes after the
  // 15th are ignored.
  if (n == 14) {
    out.customCursor = cursor ? 1 : 0;
    return TOptionsParse::OLD_FORMAT;
  }
  out.customCursor = b[14] ? 1 : 0;
  return TOptionsParse::OK;
}

std::vector<uint8_t> SerializeOptions(const TOptionsValues& v) {
  std::vector<uint8_t> out;
  PutF32(out, v.sound);
  PutF32(out, v.music);
  PutF32(out, v.sens);
  out.push_back(uint8_t(v.fullScreen ? 1 : 0));
  out.push_back(uint8_t(v.wideScreen ? 1 : 0));
  out.push_back(uint8_t(v.customCursor ? 1 : 0));
  return out;
}

std::string OptionsPath() {
  // An empty user-data folder falls back to the working folder, giving "./options.dat".
  return (G_UserDataDir.empty() ? std::string(".") : G_UserDataDir) + "/options.dat";
}

bool TOptions::CreateDefaultConfig() {
  return WriteFileSafely(OptionsPath(), SerializeOptions(TOptionsValues()), "options.dat");
}

bool TOptions::SaveOptions() { return WriteFileSafely(OptionsPath(), SerializeOptions(FromGlobals()), "options.dat"); }

void TOptions::LoadOptions() {
  std::vector<uint8_t> bytes;
  std::string why;
  TOptionsValues v;
  // At most 4096 bytes are read; `why` is "missing" when the file is absent.
  bool have = ReadRegularFile(OptionsPath(), bytes, 4096, &why);
  TOptionsParse res = have ? ParseOptions(bytes.data(), bytes.size(), v, G_CustomCursor) : TOptionsParse::BAD;
  if (res == TOptionsParse::BAD) {
    if (have) LogWrite("options.dat is damaged (" + std::to_string(bytes.size()) + " bytes); using the defaults", LOG_WARNING);
    else if (why != "missing") LogWrite("options.dat cannot be read (" + why + "); using the defaults", LOG_WARNING);
    v = TOptionsValues();
    ToGlobals(v);
    // A file that is not regular (a folder, a FIFO) is left alone.
    if (!have && why != "missing") return;
    // Only a missing file or a damaged regular one gets the defaults written back.
    if (!CreateDefaultConfig()) LogWrite("the default options stay in memory only", LOG_WARNING);
    return;
  }
  ToGlobals(v);
  if (res == TOptionsParse::OLD_FORMAT) {
    LogWrite("options.dat of an older version: adding the cursor setting", LOG_MESSAGE);
    // Rewrites the file in the 15-byte layout, so the cursor byte is present from then on.
    SaveOptions();
  }
}

void TOptions::ApplyOptions() {
  // The stored sensitivity 0..1 becomes a mouse factor of 0.5..1.5.
  G_Mouse.SetSens(G_MouseSensitivity + 0.5f);
  ApplyMusicVolume();
  ApplySoundVolume();
}

bool TOptions::SetFullScreen() {
  // On failure the window is reopened and false comes back. SetWindowed mirrors this and falls
  // back to full screen.
  if (OpenDisplay(true)) return true;
  LogWrite("full screen could not open: " + GraphicsError() + "; back to the window", LOG_ERROR);
  OpenDisplay(false);
  return false;
}

bool TOptions::SetWindowed() {
  if (OpenDisplay(false)) return true;
  LogWrite("the window could not open: " + GraphicsError(), LOG_ERROR);
  OpenDisplay(true);
  return false;
}

// ---------------------------------------------------------------- dialog

void TOptions::AddedToManager() {
  TWidgetRef self = shared_from_this();
  BUTTON_OK = CreateStripButton("IMAGE_GUI_BT_OK", Button_OK_ID, self);
  BUTTON_CANCEL = CreateStripButton("IMAGE_GUI_BT_CANCEL", Button_CANCEL_ID, self);
  BUTTON_CREDITS = CreateStripButton("IMAGE_GUI_BT_CREDITS", Button_CREDITS_ID, self);
  BUTTON_CREDITS->LockedImage = GuiImage("IMAGE_GUI_BT_CREDITS_OFF");
  // Credits are offered only from the main menu, and only when something is set to open them.
  if (InGame || !OpenCredits) BUTTON_CREDITS->locked = 1;

  auto slider = [&](int id) {
    TImageRef empty = GuiImage("IMAGE_GUI_SCROLL_EMPTY"), full = GuiImage("IMAGE_GUI_SCROLL_FULL");
    TImageRef off = GuiImage("IMAGE_GUI_SCROLL_MARKER_OFF"), on = GuiImage("IMAGE_GUI_SCROLL_MARKER_ON");
    // Each missing picture is painted instead, so the sliders work without the data set.
    if (!empty) empty = MakeTrack(220, 14, false);
    if (!full) full = MakeTrack(220, 14, true);
    if (!off) off = MakeMarker(26, false);
    if (!on) on = MakeMarker(26, true);
    return CreateScrollBarH(empty, full, off, on, 30, id, self);
  };
  Scroll_Music = slider(Scroll_MUSIC_ID);
  Scroll_Sound = slider(Scroll_SOUND_ID);
  Scroll_Sens = slider(Scroll_SENS_ID);

  auto box = [&](int id, int checked) {
    TImageRef on = GuiImage("IMAGE_GUI_CHECKBOX_ON"), off = GuiImage("IMAGE_GUI_CHECKBOX_OFF");
    if (!on) on = MakeCheckFace(28, true);
    if (!off) off = MakeCheckFace(28, false);
    TCheckboxRef cb = CreateCheckbox(on, off, checked, 0, 0, id, self);
    // Wide enough that the caption printed beside the box is clickable too.
    cb->Resize(cb->_x, cb->_y, 200, cb->_height);
    return cb;
  };
  // Checked when exactly one of active and pending is set, for example active 1 and pending 0, or
  // active 0 and pending 1.
  CB_FullScreen = box(CB_FullScreen_ID, G_FullScreenActive != G_FullScreenPending ? 1 : 0);
  CB_WideScreen = box(CB_WideScreen_ID, (G_Widescreen != 0) != (G_WideScreenPending != 0) ? 1 : 0);
  CB_CustomCursor = box(CB_CustomCursor_ID, G_CustomCursor);

  FlushKeys();
  // The snapshot is taken before the 4:3 check below clears G_WideScreen, so Cancel restores the
  // stored value.
  snap_.sound = G_SoundVolume;
  snap_.music = G_MusicVolume;
  snap_.sens = G_MouseSensitivity;
  snap_.fullScreen = G_FullScreen;
  snap_.wideScreen = G_WideScreen;
  snap_.customCursor = G_CustomCursor;
  snap_.fullActive = G_FullScreenActive;
  snap_.wideActive = G_Widescreen != 0;
  snap_.fullPending = G_FullScreenPending;
  snap_.widePending = G_WideScreenPending;

  // Sensitivity acts only on the custom cursor, so with the system cursor its slider is locked.
  Scroll_Sens->Locked = G_CustomCursor ? 0 : 1;
  if (AspectIs43()) G_WideScreen = 0;
  CB_WideScreen->Locked = (AspectIs43() || !G_FullScreenActive) ? 1 : 0;
  if (!G_SoundOn) Scroll_Music->Locked = Scroll_Sound->Locked = 1;
  Scroll_Music->Value = G_MusicVolume;
  Scroll_Sound->Value = G_SoundVolume;
  Scroll_Sens->Value = G_MouseSensitivity;

  for (const TWidgetRef& w : std::initializer_list<TWidgetRef>{BUTTON_OK, BUTTON_CANCEL, BUTTON_CREDITS, Scroll_Music,
                                                               Scroll_Sound, Scroll_Sens, CB_FullScreen,
                                                               CB_WideScreen, CB_CustomCursor})
    G_WidgetManager.AddWidget(w);
  // Runs after the widgets are added so that each one gets its place relative to the dialog.
  PlaceButtons();
}

void TOptions::PlaceButtons() {
  auto at = [&](const TWidgetRef& w, float x, float y) {
    // Offsets are from the dialog's corner, so the controls follow it as it slides.
    if (w) w->SetPosition(_x + x, _y + y);
  };
  at(BUTTON_OK, 40, 390);
  at(BUTTON_CANCEL, 180, 390);
  // Inside the panel's right edge, beside the check boxes' captions (it
  // used to hang over the frame).
  at(BUTTON_CREDITS, std::min(220.0f, _width - 132.0f), 282);
  at(Scroll_Music, 55, 122);
  at(Scroll_Sound, 55, 185);
  at(Scroll_Sens, 55, 250);
  at(CB_FullScreen, 50, 285);
  at(CB_WideScreen, 50, 320);
  at(CB_CustomCursor, 50, 355);
}

void TOptions::Draw() {
  TGraphicsStateGuard guard;
  DrawImage(Image, 0, 0);
  // The data set's panel carries its captions; the painted stand-in gets them
  // written on.
  if (!GuiImage("IMAGE_GUI_OPTIONS")) {
    SetImageFont(GuiFont("FONT_POPUP"));
    SetColor(0x4A, 0x35, 0x20);
    DrawText("Music", 55, 100);
    DrawText("Sound", 55, 163);
    DrawText("Mouse sensitivity", 55, 228);
    DrawText("Full screen", 90, 290);
    DrawText("Wide screen", 90, 325);
    DrawText("Custom cursor", 90, 360);
  }
}

void TOptions::HandleKeys() {
  // Both keys are read before the Settled check, so a press made while the dialog slides is used
  // up instead of acting later.
  int enter = KeyHit(KEY_ENTER), escape = KeyHit(KEY_ESCAPE);
  if (!Settled()) return;
  if (enter) DePress(Button_OK_ID);
  else if (escape) DePress(Button_CANCEL_ID);
}

void TOptions::SetCursorMode(int custom) {
  if (custom) G_Mouse.CustomInit();
  else G_Mouse.SystemInit();
  if (Scroll_Sens) Scroll_Sens->Locked = custom ? 0 : 1;
}

void TOptions::ScrollBarChanged(int id, float value) {
  // Values take effect at once, so the player hears the change while dragging.
  value = std::clamp(value, 0.0f, 1.0f);
  if (id == Scroll_MUSIC_ID) {
    G_MusicVolume = value;
    ApplyMusicVolume();
  } else if (id == Scroll_SOUND_ID) {
    G_SoundVolume = value;
    ApplySoundVolume();
  } else if (id == Scroll_SENS_ID) {
    G_MouseSensitivity = value;
    G_Mouse.SetSens(value + 0.5f);
  }
}

void TOptions::CheckBoxChecked(int id, int state) {
  if (id == CB_FullScreen_ID) {
    G_FullScreen = state ? 1 : 0;
    // The notice appears only when the full-screen choice differs from the open display while wide
    // screen is on or pending on a screen that is not 4:3.
    if (G_FullScreen != snap_.fullActive && (G_WideScreen || G_WideScreenPending) && !AspectIs43())
      ShowMessageBox(1, shared_from_this(), GuiText(59, "This change takes effect the next time you start the game."),
                     1, "IMAGE_GUI_BT_OK", "", 0);
    // Going back to the open display's state clears any pending full-screen switch.
    if (G_FullScreen == snap_.fullActive) G_FullScreenPending = 0;
  } else if (id == CB_WideScreen_ID) {
    // A locked box ignores clicks, so the wide-screen value stays as the dialog set it.
    if (CB_WideScreen && CB_WideScreen->Locked) return;
    G_WideScreen = state ? 1 : 0;
    if (G_WideScreen != snap_.wideActive)
      ShowMessageBox(2, shared_from_this(), GuiText(59, "This change takes effect the next time you start the game."),
                     1, "IMAGE_GUI_BT_OK", "", 0);
    else
      G_WideScreenPending = 0;
  } else if (id == CB_CustomCursor_ID) {
    G_CustomCursor = state ? 1 : 0;
    SetCursorMode(G_CustomCursor);
  }
}

void TOptions::DePress(int code) {
  // Code 15000 marks a full-screen switch pending and 30000 a wide-screen one; neither goes on to
  // the base dialog.
  if (code == 15000) {
    G_FullScreenPending = 1;
    return;
  }
  if (code == 30000) {
    G_WideScreenPending = 1;
    return;
  }
  if (code == Button_CREDITS_ID && BUTTON_CREDITS && BUTTON_CREDITS->locked) return;
  TDialogStatic::DePress(code);
}

void TOptions::Restore() {
  G_SoundVolume = snap_.sound;
  G_MusicVolume = snap_.music;
  G_MouseSensitivity = snap_.sens;
  G_Mouse.SetSens(G_MouseSensitivity + 0.5f);
  ApplyMusicVolume();
  ApplySoundVolume();
  G_FullScreen = snap_.fullScreen;
  G_WideScreen = snap_.wideScreen;
  G_FullScreenPending = snap_.fullPending;
  G_WideScreenPending = snap_.widePending;
  // The cursor is reinitialised only when the choice actually changed.
  if (G_CustomCursor != snap_.customCursor) {
    G_CustomCursor = snap_.customCursor;
    SetCursorMode(G_CustomCursor);
  }
}

void TOptions::DeliverResult() {
  if (PressedID == Button_OK_ID) {
    bool changed = G_FullScreen != snap_.fullActive;
    if (changed) {
      // Only switches that keep the 800-wide canvas happen at once; a switch
      // that needs another resolution waits for the next start.
      bool now = AspectIs43() || (!G_WideScreen && !G_FullScreenPending && !G_WideScreenPending);
      if (now) G_FullScreen ? SetFullScreen() : SetWindowed();
    }
    if (G_FullScreen == snap_.fullActive) G_FullScreenPending = 0;
    // A pending flag is cleared once the choice matches the open display again.
    if ((G_WideScreen != 0) == (snap_.wideActive != 0)) G_WideScreenPending = 0;
    SaveOptions();
  } else {
    Restore();
    // Cancel and Credits both restore the snapshot first, and then credits open.
    if (PressedID == Button_CREDITS_ID && OpenCredits) OpenCredits();
  }
}

void TOptions::RemovedFromManager() {
  // The guard makes removal run once even if the manager calls it again.
  if (removed_) return;
  removed_ = true;
  closed_ = true;
  for (const TWidgetRef& w : std::initializer_list<TWidgetRef>{BUTTON_OK, BUTTON_CANCEL, BUTTON_CREDITS, Scroll_Music,
                                                               Scroll_Sound, Scroll_Sens, CB_FullScreen,
                                                               CB_WideScreen, CB_CustomCursor})
    RemoveControl(w);
  FlushKeys();
  G_Mouse.Update(0);
  if (OnClosed) {
    // The callback is moved out and cleared before it runs, so a re-entrant removal cannot run it
    // twice.
    auto fn = std::move(OnClosed);
    OnClosed = nullptr;
    fn();
  }
}

TOptionsRef ShowOptions(int inGame, std::function<void()> onClosed) {
  auto dlg = std::make_shared<TOptions>();
  dlg->InGame = inGame;
  dlg->OnClosed = std::move(onClosed);
  dlg->SlideSound = 1;
  TImageRef panel = GuiImage("IMAGE_GUI_OPTIONS");
  dlg->SetImage(panel ? panel : MakePanel(330, 450));
  dlg->Fadeable = 1;
  // Starts centred just above the top edge for StartShow to slide in. With a 330 by 450 panel and
  // a centre of 400, it starts at x 235, y -450.
  dlg->SetPosition(float(G_VirtualCentreX - dlg->_width / 2), float(-dlg->_height));
  G_WidgetManager.AddWidget(dlg);
  dlg->StartShow();
  return dlg;
}

void InstallOptions() {
  G_LoadOptionsHook = [] { TOptions::LoadOptions(); };
  // Set unconditionally, so these replace any earlier links and InstallMenuScreens keeps them if
  // it runs after this.
  G_MenuLinks.ShowOptions = [](int fromMenu) { ShowOptions(0); };
  G_GameHooks.OpenOptions = [](std::function<void()> onClosed) { ShowOptions(1, std::move(onClosed)); };
}

}  // namespace velmora
