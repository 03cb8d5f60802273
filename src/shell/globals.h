// Process-wide values of the application shell that the whole game reads:
// the game clock, the display geometry, the sound and option settings and the
// run state. The screen-shake offsets G_ShakeX/G_ShakeY live in effects.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace velmora {

enum class TDriver : int;  // platform/graphics.h

// --- game clock ---
// Game time in ms: platform ms minus G_StartTime, refreshed at the start of
// every frame. Suspended periods are added to G_StartTime, so they never count.
extern int G_Now;
extern int64_t G_StartTime;
extern int G_Suspended;       // the window lost focus or is minimised
extern int G_Running;         // the frame loop runs
extern int G_SkipFPSMeasure;  // the next frame skips its frame-time measurement
extern int64_t G_FocusLostTime;
extern int G_TotalPlayTime;   // ms of level play, logged at exit

// --- display ---
extern int G_DesktopWidth, G_DesktopHeight;  // desktop mode (or --desktop)
extern int G_ScreenWidth, G_ScreenHeight;    // opened display mode
extern float G_ScaleX, G_ScaleY;             // screen / 800x600
extern float G_Aspect;
// Not G_WideScreen (the option): the shape of the display actually opened.
extern int G_Widescreen;                     // 0 4:3, 1 16:10, 2 16:9
extern int G_VirtualWidth, G_VirtualHeight;  // virtual screen (800 or wider) x 600
extern int G_VirtualCentreX, G_VirtualCentreY;
// Not the virtual centre above: the centre of the opened display in pixels.
extern int G_ScreenCentreX, G_ScreenCentreY;
extern int G_CanvasOffsetX;                  // x of the 800-wide canvas in the virtual screen
// Not G_FullScreen (the option): whether the display opened full screen.
extern int G_FullScreenActive;

// --- start-up settings and options ---
extern TDriver G_DriverChoice;  // renderer asked for (OPENGL, SOFTWARE or DEFAULT)
extern int G_ColourDepth;    // 32 or 16 (noted only)
extern int G_DebugMode;
extern int G_StartLevel;
extern std::string G_VersionText;
extern int G_SoundOn;        // the audio device opened
extern float G_SoundVolume;  // 0..1
extern float G_MusicVolume;  // 0..1
extern float G_MouseSensitivity;  // option value; the cursor factor is value + 0.5
extern int G_CustomCursor;   // image cursor wanted
// Not G_FullScreenActive (the display as opened) nor G_FullScreenPending (a
// change waiting for the next start): the option read at start-up.
extern int G_FullScreen;     // full screen wanted
// Not G_Widescreen (the shape of the opened display) nor G_WideScreenPending:
// the option read at start-up.
extern int G_WideScreen;     // wide display modes allowed

// --- display mode ---
// Computes the wide-mode geometry for a desktop of w x h. With `fullscreen`
// and a 16:10 or 16:9 desktop the screen opens wide (1280x800 / 1280x720) and
// the virtual width keeps the picture's proportions; otherwise 800x600.
void ComputeDisplayMode(int desktopW, int desktopH, bool fullscreen);

// Puts every value above back to its start-up default (for tests).
void ResetShellGlobals();

}  // namespace velmora
