/*
 * Measures time for SteadyClock with steady_clock and routes ProcessClock to the installed clock
 * or, while none is installed, to a single function-local SteadyClock created on first use.
 */
#include "platform/timing/Clock.h"

namespace timing {

double SteadyClock::Seconds() {
  const auto now = std::chrono::steady_clock::now();
  if (!started_) {
    started_ = true;
    start_ = now;
  }
  return std::chrono::duration<double>(now - start_).count();
}

namespace {
SteadyClock& DefaultClock() {
  static SteadyClock clock;
  return clock;
}
Clock* currentClock = nullptr;
}  // namespace

Clock& ProcessClock() { return currentClock ? *currentClock : DefaultClock(); }

void SetProcessClock(Clock* clock) { currentClock = clock; }

}  // namespace timing
