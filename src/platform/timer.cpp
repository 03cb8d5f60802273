#include "platform/timer.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace velmora {

namespace {
using Clock = std::chrono::steady_clock;
const Clock::time_point g_start = Clock::now();
bool g_fixed = false;
int64_t g_fixedNow = 0;

std::function<uint64_t()> g_counter;

uint64_t Counter() {
  if (g_counter) return g_counter();
  return (uint64_t)std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - g_start)
      .count();
}
constexpr uint64_t kFreq = 1000000000ull;  // counter units per second
}  // namespace

int64_t Millisecs64() {
  if (g_fixed) return g_fixedNow;
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_start).count();
}

int Millisecs() { return (int)Millisecs64(); }

void Delay(int ms) {
  if (ms <= 0) return;
  if (g_fixed) {
    g_fixedNow += ms;
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SetFixedClock(bool on) {
  if (on && !g_fixed) g_fixedNow = 0;
  g_fixed = on;
}
bool FixedClock() { return g_fixed; }
void AdvanceClock(int64_t ms) {
  if (ms > 0) g_fixedNow += ms;
}

TTimer::TTimer(int hz) : hz_(hz < 1 ? 1 : hz) {
  period_ = kFreq / (uint64_t)hz_;
  next_ = Counter() + period_;
}

int TTimer::Wait() {
  if (g_fixed) return 1;
  uint64_t now = Counter();
  if (now < next_) {
    // Sleep most of the wait, then spin the last millisecond.
    uint64_t left = next_ - now;
    if (left > 2000000ull) std::this_thread::sleep_for(std::chrono::nanoseconds(left - 1500000ull));
    while ((now = Counter()) < next_) std::this_thread::yield();
  }
  // Every tick that has passed counts.
  uint64_t ticks = (now - next_) / period_ + 1;
  if (ticks > 1) {
    // After a stall the pacing starts afresh from now: keeping the old phase
    // would make the next frame as short as whatever remained of the period.
    next_ = now + period_;
    return ticks > 1000 ? 1000 : (int)ticks;
  }
  next_ += period_;
  return 1;
}

void SetTimerCounter(std::function<uint64_t()> counter) { g_counter = std::move(counter); }

TTimerRef CreateTimer(int hz) { return std::make_shared<TTimer>(hz); }

int WaitTimer(const TTimerRef& timer) { return timer ? timer->Wait() : 0; }

}  // namespace velmora
