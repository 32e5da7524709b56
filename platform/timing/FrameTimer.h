#pragma once
// The idle-driven frame timer: while enabled, its event runs on every pass of the event loop that
// has nothing else to do (a 0 ms QTimer), so frames run back to back, at most MaxFrameRate times a
// second. Created disabled. Speed is kept for its users; the timer itself does not read it.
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

  // The timer event. It must not throw: the timer runs it as given.
  void SetTimerEvent(std::function<void()> event) { event_ = std::move(event); }

  // One idle pass: runs the event when enabled and the rate limit allows. Called by the timer;
  // public so that tests can drive passes without an event loop.
  void Pass();

private:
  Clock& TheClock() const;

  Clock* clock_;
  std::unique_ptr<QTimer> timer_;
  std::function<void()> event_;
  bool enabled_ = false;
  double speed_ = 60.0;
  int maxFrameRate_ = 0;
  bool fired_ = false;
  double lastFire_ = 0;
};

}  // namespace timing
