// The day of the world map and the villages: six phases (morning twice,
// day, evening twice, night), each with a colour ramp for the sky and one
// for the land, and the starry sky fading in and out around the night.
#pragma once

#include "platform/color.h"

namespace velmora {

// Day phases.
enum : int { MORNING1 = 1, MORNING2 = 2, DAY = 3, EVENING1 = 4, EVENING2 = 5, NIGHT = 6 };

// The sky clock: six phases over DayLength, each with a colour ramp
// for the sky and one for the far clouds. A phase ends when its time is up
// (never on a colour comparison, since DAY and NIGHT keep one colour).
class TDayCycle {
 public:
  int DayLength = 180000;
  int DayTime = DAY;
  int StartTime = 0;  // start of the current phase
  int StarsTime = 0;
  int TimeStop = 0;
  TColor DayColor, VillageColor;

  // The length of a phase in ms (DayLength / 12 units: 1, 1, 5, 1, 1, 3).
  int PhaseLength(int phase) const;
  // Moves to the phase after DayTime, its ramps starting at `now`.
  void NextDayTime(int now);
  // Starts the day at `phase` at `now`.
  void Begin(int phase, int now);
  // Advances the ramps to `now`, entering the next phases whose time is up.
  void Advance(int now);
  // Alpha of the starry sky over the day sky at `now`.
  float StarsAlpha(int now) const;
};

}  // namespace velmora
