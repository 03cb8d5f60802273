/*
 * Runs the sky clock of the world map and villages. TDayCycle keeps the current phase and when it
 * started. Begin loads that phase's row of kPhases into the two colour ramps, and Advance steps
 * through every phase whose time is up before interpolating the colours. StarsAlpha reads
 * StarsTime, which Begin restarts at the first evening and first morning phases.
 */
#include "village/day_cycle.h"

#include <algorithm>

namespace velmora {

namespace {

// Start and end colours of one phase: day0 to day1 for DayColor, village0 to village1 for
// VillageColor.
struct TPhaseColours {
  int day0[3], day1[3], village0[3], village1[3];
};
// Index = phase.
const TPhaseColours kPhases[7] = {
    {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}},
    {{70, 70, 70}, {255, 120, 100}, {100, 100, 240}, {220, 220, 220}},
    {{255, 120, 100}, {255, 255, 255}, {220, 220, 220}, {255, 255, 255}},
    {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}},
    {{255, 255, 255}, {255, 100, 100}, {255, 255, 255}, {190, 180, 180}},
    {{255, 100, 100}, {70, 70, 70}, {190, 180, 180}, {100, 100, 240}},
    {{70, 70, 70}, {70, 70, 70}, {100, 100, 240}, {100, 100, 240}},
};

void StartRamp(TColor& c, const int* from, const int* to) {
  c.StartColor(from[0], from[1], from[2], 1);
  c.EndColor(to[0], to[1], to[2], 1);
  c.r = from[0];
  c.g = from[1];
  c.b = from[2];
  // The current colour and elapsed time are reset so the ramp starts at its first colour.
  c.fulltime = 0;
}

}  // namespace

int TDayCycle::PhaseLength(int phase) const {
  static const int units[7] = {1, 1, 1, 5, 1, 1, 3};
  const int unit = std::max(1, DayLength / 12);
  // With the default DayLength, one unit is 15000 ms: DAY lasts 75000 ms and NIGHT 45000 ms, and
  // the six phases add up to 12 units. A phase outside 1..6 gets DAY's length.
  return unit * units[(phase >= 1 && phase <= 6) ? phase : 3];
}

void TDayCycle::Begin(int phase, int now) {
  DayTime = (phase >= 1 && phase <= 6) ? phase : DAY;
  StartTime = now;
  const TPhaseColours& p = kPhases[DayTime];
  StartRamp(DayColor, p.day0, p.day1);
  StartRamp(VillageColor, p.village0, p.village1);
  // The stars clock restarts at EVENING1 and MORNING1 and is cleared at DAY.
  if (DayTime == EVENING1 || DayTime == MORNING1) StarsTime = now;
  if (DayTime == DAY) StarsTime = 0;
}

// After NIGHT the cycle wraps to MORNING1.
void TDayCycle::NextDayTime(int now) { Begin(DayTime >= NIGHT ? MORNING1 : DayTime + 1, now); }

void TDayCycle::Advance(int now) {
  // While time is stopped, the phase start follows now, so the phase never ends and the ramps stay
  // at their start.
  if (TimeStop) StartTime = now;
  // Catch up phase by phase (bounded: a long gap costs at most a day).
  for (int guard = 0; guard < 6; ++guard) {
    const int len = PhaseLength(DayTime);
    if (now - StartTime < len) break;
    // The next phase starts when the last one ended, not at now: with a 15000 ms phase started at
    // 0 and now at 20000, the next phase starts at 15000 and is 5000 ms in.
    const int next = StartTime + len;
    NextDayTime(next);
  }
  const int len = PhaseLength(DayTime);
  const int t = std::max(0, std::min(now - StartTime, len));
  DayColor.CalcColor(t, len);
  VillageColor.CalcColor(t, len);
}

float TDayCycle::StarsAlpha(int now) const {
  const int unit = std::max(1, DayLength / 12);
  if (DayTime >= EVENING1) {
    if (TimeStop) return 1;
    // Evening and night fade the stars in over two units: with a 15000 ms unit, 15000 ms after
    // StarsTime gives 0.5.
    return std::min(1.0f, (now - StarsTime) / (2.0f * unit));
  }
  if (DayTime <= MORNING2) {
    if (TimeStop) return 0;
    // In the morning the stars fade out over 1.5 units; DAY never shows them.
    return std::max(0.0f, 1.0f - (now - StarsTime) / (1.5f * unit));
  }
  return 0;
}

}  // namespace velmora
