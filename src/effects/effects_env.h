// What the effects subsystem needs from the layers above it.
//
// Effects sit below the shell, so they cannot read the frame rate or the
// display size directly. The game clock and sounds are services
// (platform/services.h). Every hook may be left empty: an empty frame rate
// reads as "fast enough", an empty virtual size reads 800 x 600, an empty
// canvas offset reads 0, the others read "no".
#pragma once

#include <functional>
#include <string>

namespace velmora {

struct TEffectsEnv {
  // Installed by the shell (InstallShellServices, at start-up):
  std::function<float()> AverageFps;      // averaged frames per second (cutable emitters)
  std::function<float()> TargetFps;       // target frames per second (60)
  std::function<int()> VirtualWidth;      // virtual screen width (800 or wider)
  std::function<int()> VirtualHeight;     // virtual screen height (600)
  std::function<int()> CanvasOffsetX;     // x of the 800-wide canvas inside the virtual screen
  // Installed by: no one yet (the game and the village are to install them):
  std::function<bool()> GameOver;         // the game session is over (stops the alarm)
  std::function<float()> ClosingScale;    // village closing scale k for lights (1 normally)
  std::function<bool()> MouseClicked;     // a mouse button was hit this frame (banners)
};

// The installed hooks. ResetEffects() does not touch them.
extern TEffectsEnv G_EffectsEnv;

// Convenience readers with the defaults above; the clock and the sound are
// the services' (Services().Now, Services().PlaySound with overlap).
int EffectsNow();
float EffectsAverageFps();
float EffectsTargetFps();
int EffectsVirtualWidth();
int EffectsVirtualHeight();
int EffectsCanvasOffsetX();
bool EffectsGameOver();
float EffectsClosingScale();
void EffectsPlaySound(const std::string& id);

}  // namespace velmora
