// Drawing the building sites of a village, in the layers the village
// screen asks for, in its draw order:
//   DrawUpgradesShadows  shadows (before the villagers' layer, over the ground)
//   DrawUpgrades         buildings, banners, night lights, construction ghosts,
//                        the hover highlight, the construction glow, the bars
//   DrawRents            the pulsing "rent" sign over huts with room
//   DrawOver             parts in front of the villagers, front lights
// The screen sets the drawing origin to its scroll; every position here is
// in village coordinates multiplied by the zoom.
#pragma once

#include "platform/color.h"
#include "village/village_model.h"

namespace velmora {

struct TSiteViewState {
  float zoom = 1;                       // the screen's closing scale
  int tintR = 255, tintG = 255, tintB = 255;  // the village tint of the time of day
};

void DrawUpgradesShadows(const TVillage& v, const TSiteViewState& s);
void DrawUpgrades(const TVillage& v, const TSiteViewState& s);
void DrawRents(const TVillage& v, const TSiteViewState& s);
void DrawOver(const TVillage& v, const TSiteViewState& s);

}  // namespace velmora
