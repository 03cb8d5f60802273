/*
 * Holds the installed environment hooks and reads each one through a wrapper that falls back to a
 * fixed default when the hook is empty, while the clock and sound go straight to the platform
 * services.
 */
#include "effects/effects_env.h"

#include "platform/services.h"

namespace velmora {

TEffectsEnv G_EffectsEnv;

int EffectsNow() { return Services().Now(); }
// An empty hook reads as 1e9, which is never below 0.7 times the target rate, so cutable emitters
// never count as slow.
float EffectsAverageFps() { return G_EffectsEnv.AverageFps ? G_EffectsEnv.AverageFps() : 1e9f; }
float EffectsTargetFps() { return G_EffectsEnv.TargetFps ? G_EffectsEnv.TargetFps() : 60.0f; }
int EffectsVirtualWidth() { return G_EffectsEnv.VirtualWidth ? G_EffectsEnv.VirtualWidth() : 800; }
int EffectsVirtualHeight() { return G_EffectsEnv.VirtualHeight ? G_EffectsEnv.VirtualHeight() : 600; }
int EffectsCanvasOffsetX() { return G_EffectsEnv.CanvasOffsetX ? G_EffectsEnv.CanvasOffsetX() : 0; }
bool EffectsGameOver() { return G_EffectsEnv.GameOver ? G_EffectsEnv.GameOver() : false; }
float EffectsClosingScale() { return G_EffectsEnv.ClosingScale ? G_EffectsEnv.ClosingScale() : 1.0f; }
void EffectsPlaySound(const std::string& id) { ServicePlaySound(id, 0, 1); }

}  // namespace velmora
