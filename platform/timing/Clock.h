#pragma once
// Seconds from a steady clock, behind an interface that tests replace with a clock they move by hand.
#include <chrono>

namespace timing {

class Clock {
public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary fixed point; never decreases.
  virtual double Seconds() = 0;
};

// std::chrono::steady_clock, counted from the first call.
class SteadyClock : public Clock {
public:
  double Seconds() override;

private:
  bool started_ = false;
  std::chrono::steady_clock::time_point start_;
};

// A clock that stands still until moved.
class ManualClock : public Clock {
public:
  double Seconds() override { return now_; }
  void Set(double seconds) { now_ = seconds; }
  void Advance(double seconds) { now_ += seconds; }

private:
  double now_ = 0;
};

// The clock of the process (a SteadyClock unless replaced). Passing null restores the steady clock.
Clock& ProcessClock();
void SetProcessClock(Clock* clock);

}  // namespace timing
