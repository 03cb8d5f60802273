// Clock and frame pacing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace velmora {

// Milliseconds since the process started (64-bit, never wraps).
int64_t Millisecs64();
// The same as an int (enough for 24 days of play).
int Millisecs();
// Sleeps (real time); advances the clock instead when it is fixed.
void Delay(int ms);

// Fixed clock for tests and --fixed-dt runs: Millisecs64 returns a virtual
// time that only AdvanceClock moves, and timers never wait.
void SetFixedClock(bool on);
bool FixedClock();
void AdvanceClock(int64_t ms);

// A periodic timer of `hz` ticks per second on the performance counter.
class TTimer {
 public:
  explicit TTimer(int hz);
  // Waits for the next tick and returns the number of ticks that passed
  // since the last call (at least 1); returns at once when ticks are pending.
  // Never waits under the fixed clock (returns 1).
  int Wait();
  int Hz() const { return hz_; }
  // Counter value (ns) of the next tick.
  uint64_t NextTick() const { return next_; }

 private:
  int hz_;
  uint64_t period_;  // counter units per tick
  uint64_t next_;    // counter value of the next tick
};
using TTimerRef = std::shared_ptr<TTimer>;

TTimerRef CreateTimer(int hz);
// For tests: replaces the counter (ns) that timers read; none restores the
// real one.
void SetTimerCounter(std::function<uint64_t()> counter);
// Waits on a timer; returns 0 for none.
int WaitTimer(const TTimerRef& timer);

}  // namespace velmora
