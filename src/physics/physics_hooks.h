// Calls the physics layer makes to the layers above it. Each is installed
// once; left empty, nothing happens (a getter keeps its plain answer).
// The clock and the sounds are services (platform/services.h), not hooks.
#pragma once

#include <functional>
#include <string>

namespace velmora {

// Diagnostics of the world and group files ("[TPhysEngine ERROR : ...]").
// Installed only by tests; the game runs without them.
extern std::function<void(const std::string& text)> G_PhysDebugLog;

// --- breakable obstacles (obstacle.h) ---
// Starts a debris effect `effect` at (x, y). Installed by: no one yet (the
// game's stage is to install it); empty, an obstacle breaks without debris.
extern std::function<void(const std::string& effect, int x, int y)> G_ObstacleEffectHook;
// Shakes the screen by (amount, attenuation). Installed by: no one yet;
// empty, no shake.
extern std::function<void(float amount, float attenuation)> G_ObstacleShakeHook;
// The current level number (chooses the debris). Installed by: no one yet;
// empty, level 0.
extern std::function<int()> G_ObstacleLevelHook;
// The y of the moving floor's first static end point, false without a
// moving floor. Installed by: no one yet; empty, no moving floor.
extern std::function<bool(float& y)> G_ObstacleFloorHook;

}  // namespace velmora
