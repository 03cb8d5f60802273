/*
 * Defines the shell's process-wide globals with their start-up values and derives the display
 * geometry from the desktop size. ComputeDisplayMode sorts the desktop shape into 4:3, 16:10 or
 * 16:9. It then keeps the 800x600 layout or opens a wide mode whose virtual width keeps the
 * picture's proportions, and from that result it recomputes the centres and the canvas offset.
 * ResetShellGlobals restores the clock, the run state and the option values, then reruns the mode
 * computation for a windowed 800x600 desktop.
 */
#include "shell/globals.h"

#include <cmath>

#include "platform/graphics.h"

namespace velmora {

int G_Now = 0;
int64_t G_StartTime = 0;
int G_Suspended = 0;
int G_Running = 0;
int G_SkipFPSMeasure = 0;
int64_t G_FocusLostTime = 0;
int G_TotalPlayTime = 0;

int G_DesktopWidth = 800, G_DesktopHeight = 600;
int G_ScreenWidth = 800, G_ScreenHeight = 600;
float G_ScaleX = 1, G_ScaleY = 1;
float G_Aspect = 4.0f / 3.0f;
int G_Widescreen = 0;
int G_VirtualWidth = 800, G_VirtualHeight = 600;
int G_VirtualCentreX = 400, G_VirtualCentreY = 300;
int G_ScreenCentreX = 400, G_ScreenCentreY = 300;
int G_CanvasOffsetX = 0;
int G_FullScreenActive = 0;

TDriver G_DriverChoice = TDriver::DEFAULT;
int G_ColourDepth = 32;
int G_DebugMode = 0;
int G_StartLevel = 1;
std::string G_VersionText = VELMORA_VERSION_TEXT;
int G_SoundOn = 0;
float G_SoundVolume = 0.8f;
float G_MusicVolume = 0.5f;
float G_MouseSensitivity = 0.5f;
int G_CustomCursor = 1;
int G_FullScreen = 0;
int G_WideScreen = 1;

void ComputeDisplayMode(int desktopW, int desktopH, bool fullscreen) {
  G_DesktopWidth = desktopW;
  G_DesktopHeight = desktopH;
  // A zero height gives ratio 0, which matches neither wide band, so the desktop counts as 4:3.
  float ratio = desktopH > 0 ? float(desktopW) / float(desktopH) : 0.0f;
  int wide = 0, sw = 800, sh = 600;
  // Each band allows 0.01 either side: 1680x1050 gives exactly 1.6 (16:10); 1920x1080 gives
  // 1.7778, which is 0.0078 from 1.77, so it counts as 16:9.
  if (std::fabs(ratio - 1.6f) <= 0.01f) {
    wide = 1, sw = 1280, sh = 800;
  } else if (std::fabs(ratio - 1.77f) <= 0.01f) {
    wide = 2, sw = 1280, sh = 720;
  }
  // The aspect follows the desktop's shape even when the branch below keeps an 800x600 screen.
  G_Aspect = wide == 1 ? 1.6f : wide == 2 ? 16.0f / 9.0f : 4.0f / 3.0f;
  // Wide geometry needs full screen, the wide option and a wide desktop together; if any one is
  // missing, the screen falls back to 800x600 at scale 1.
  if (!fullscreen || !G_WideScreen || !wide) {
    G_ScreenWidth = 800, G_ScreenHeight = 600, G_Widescreen = 0;
    G_ScaleX = G_ScaleY = 1;
    G_VirtualWidth = 800, G_VirtualHeight = 600;
  } else {
    G_ScreenWidth = sw, G_ScreenHeight = sh, G_Widescreen = wide;
    G_ScaleX = sw / 800.0f;
    G_ScaleY = sh / 600.0f;
    // Keeps the picture's proportions: 960 for 16:10, 1066 for 16:9.
    // 800 x ScaleX / ScaleY, computed exactly: 800 x (sw/800) / (sh/600).
    G_VirtualWidth = int(double(sw) * 600.0 / double(sh));
    G_VirtualHeight = 600;
  }
  // For a full-screen 1920x1080 desktop this gives a virtual width of 1066, a virtual centre x of
  // 533, a screen centre of 640,360 and a canvas offset of 133; in 4:3 the offset is 0.
  G_VirtualCentreX = int(G_VirtualWidth * 0.5f);
  G_VirtualCentreY = 300;
  G_ScreenCentreX = int(G_ScreenWidth * 0.5f);
  G_ScreenCentreY = int(G_ScreenHeight * 0.5f);
  G_CanvasOffsetX = int((G_VirtualWidth - 800) * 0.5f);
}

void ResetShellGlobals() {
  G_Now = 0;
  G_StartTime = 0;
  G_Suspended = 0;
  G_Running = 0;
  G_SkipFPSMeasure = 0;
  G_FocusLostTime = 0;
  G_TotalPlayTime = 0;
  G_FullScreenActive = 0;
  G_DriverChoice = TDriver::DEFAULT;
  G_ColourDepth = 32;
  G_DebugMode = 0;
  G_StartLevel = 1;
  G_SoundOn = 0;
  G_SoundVolume = 0.8f;
  G_MusicVolume = 0.5f;
  G_MouseSensitivity = 0.5f;
  G_CustomCursor = 1;
  G_FullScreen = 0;
  G_WideScreen = 1;
  // The geometry is recomputed rather than assigned, so it agrees with the reset options.
  ComputeDisplayMode(800, 600, false);
}

}  // namespace velmora
