// The installation's settings (sound and music volume, mouse sensitivity,
// full screen, wide screen, custom cursor): the file options.dat in the user
// data folder, and the options dialog that edits them.
//
// options.dat is 15 bytes: three little-endian floats (sound, music,
// sensitivity) and three bytes (full screen, wide screen, custom cursor). An
// older 14-byte file (no cursor byte) is upgraded; a shorter or unreadable
// one counts as missing. Values are clamped on reading.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gui/button_widget.h"
#include "gui/checkbox.h"
#include "gui/dialog_static.h"
#include "gui/scroll_bar_h.h"

namespace velmora {

struct TOptionsValues {
  float sound = 0.8f;
  float music = 0.5f;
  float sens = 0.5f;
  int fullScreen = 1;
  int wideScreen = 1;
  int customCursor = 0;
  bool operator==(const TOptionsValues&) const = default;
};

enum class TOptionsParse { OK, OLD_FORMAT, BAD };

// Parses options.dat. OLD_FORMAT: the 14-byte form, whose cursor byte is
// taken from `cursor`. BAD: shorter than 14 bytes (out keeps the defaults).
TOptionsParse ParseOptions(const uint8_t* bytes, size_t size, TOptionsValues& out, int cursor);
std::vector<uint8_t> SerializeOptions(const TOptionsValues& v);

// A full-screen / wide-screen change that waits for the next start (not the
// options G_FullScreen/G_WideScreen in use now).
extern int G_FullScreenPending;
extern int G_WideScreenPending;

class TOptions : public TDialogStatic {
 public:
  static constexpr float DefSoundVol = 0.8f;
  static constexpr float DefMusicVol = 0.5f;
  static constexpr float DefSens = 0.5f;
  static constexpr int DefFullScreen = 1;
  static constexpr int DefWideScreen = 1;
  static constexpr int DefCustomCursor = 0;

  int Button_OK_ID = 1, Button_CANCEL_ID = 2, Button_CREDITS_ID = 3;
  int CB_FullScreen_ID = 4, CB_WideScreen_ID = 44, CB_CustomCursor_ID = 5;
  int Scroll_MUSIC_ID = 6, Scroll_SOUND_ID = 7, Scroll_SENS_ID = 8;
  TButtonWidgetRef BUTTON_OK, BUTTON_CANCEL, BUTTON_CREDITS;
  TCheckboxRef CB_FullScreen, CB_WideScreen, CB_CustomCursor;
  TScrollBarHRef Scroll_Music, Scroll_Sound, Scroll_Sens;
  int InGame = 0;
  // Runs once the dialog has gone (the in-game menu reopens; the credits).
  std::function<void()> OnClosed;
  // Opens the credits (installed by the credits screen's owner); the
  // Credits button is locked without it.
  static std::function<void()> OpenCredits;

  // Reads options.dat into the option globals (writes the defaults when the
  // file is missing or unreadable); never reads what was not written.
  static void LoadOptions();
  // Writes the option globals to options.dat safely; false on failure.
  static bool SaveOptions();
  static bool CreateDefaultConfig();
  // Re-opens the display full screen / in a window (the display globals are
  // recomputed); on failure the previous mode is restored.
  static bool SetFullScreen();
  static bool SetWindowed();
  // The volumes, the sensitivity and the cursor from the option globals.
  static void ApplyOptions();

  void AddedToManager() override;
  void RemovedFromManager() override;
  void Draw() override;
  void DePress(int code) override;
  void CheckBoxChecked(int id, int state) override;
  void ScrollBarChanged(int id, float value) override;

 protected:
  void PlaceButtons() override;
  void HandleKeys() override;
  void DeliverResult() override;

 private:
  struct TSnapshot {
    float sound = 0, music = 0, sens = 0;
    int fullScreen = 0, wideScreen = 0, customCursor = 0;
    int fullActive = 0, wideActive = 0;
    int fullPending = 0, widePending = 0;
  } snap_;
  bool removed_ = false;
  void SetCursorMode(int custom);
  void Restore();
};
using TOptionsRef = std::shared_ptr<TOptions>;

// Opens the options dialog (inGame: from the in-level menu, Credits locked).
TOptionsRef ShowOptions(int inGame, std::function<void()> onClosed = {});
// The file of the options ("<user data folder>/options.dat").
std::string OptionsPath();
// Installs G_LoadOptionsHook and the menus' and the game's options links.
void InstallOptions();

}  // namespace velmora
