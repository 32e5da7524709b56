#pragma once
// The idle-driven frame timer: while enabled, its event runs on passes of the event loop, at most
// MaxFrameRate times a second and, with a pacing function, no sooner than that function asks (the
// frame loop asks for the time until its next step is due, so no frame redraws the same scene).
// Created disabled. Speed is kept for its users; the timer itself does not read it.
#include <functional>
#include <memory>

#include <QObject>

class QTimer;

namespace timing {

class Clock;

class FrameTimer : public QObject {
public:
  // clock: where the rate limit reads the time (the process clock when null); not owned.
  explicit FrameTimer(Clock* clock = nullptr, QObject* parent = nullptr);
  ~FrameTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  double Speed() const { return speed_; }
  void SetSpeed(double speed) { speed_ = speed; }

  // Events per second at most; 0 or less: no limit.
  int MaxFrameRate() const { return maxFrameRate_; }
  void SetMaxFrameRate(int rate) { maxFrameRate_ = rate; }

  // Seconds to wait before the next event may run (0 or less: at once); asked on every pass. An
  // empty function waits for nothing.
  void SetPacing(std::function<double()> secondsUntilDue) { pacing_ = std::move(secondsUntilDue); }

  // The timer event. It must not throw: the timer runs it as given.
  void SetTimerEvent(std::function<void()> event) { event_ = std::move(event); }

  // One pass: runs the event when enabled, the rate limit allows and the pacing asks for no wait.
  // Called by the timer; public so that tests can drive passes without an event loop. Returns the
  // seconds the timer waits before its next pass (0 after an event or when disabled).
  double Pass();

private:
  Clock& TheClock() const;
  // The next pass after Seconds: a timer for the whole milliseconds, the rest slept at the pass.
  void Arm(double seconds);

  Clock* clock_;
  std::unique_ptr<QTimer> timer_;
  std::function<void()> event_;
  std::function<double()> pacing_;
  bool enabled_ = false;
  double speed_ = 60.0;
  int maxFrameRate_ = 0;
  bool fired_ = false;
  double lastFire_ = 0;
};

}  // namespace timing
