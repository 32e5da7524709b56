#include "platform/timing/FrameTimer.h"

#include <QTimer>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/timing/Clock.h"

namespace timing {

namespace {
// Waits shorter than this are slept at the pass instead of left to a timer, whose resolution is a
// millisecond.
constexpr double kSleepBelow = 0.001;
}  // namespace

FrameTimer::FrameTimer(Clock* clock, QObject* parent)
    : QObject(parent), clock_(clock), timer_(std::make_unique<QTimer>()) {
  timer_->setSingleShot(true);
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_.get(), &QTimer::timeout, this, [this] { Pass(); });
}

FrameTimer::~FrameTimer() = default;

Clock& FrameTimer::TheClock() const { return clock_ ? *clock_ : ProcessClock(); }

void FrameTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled) {
    timer_->start(0);
  } else {
    timer_->stop();
  }
}

void FrameTimer::Arm(double seconds) {
  // Whole milliseconds: the pass then sleeps what is left below one.
  timer_->start(static_cast<int>(std::floor(seconds * 1000.0)));
}

double FrameTimer::Pass() {
  if (!enabled_ || !event_) return 0;
  if (maxFrameRate_ > 0 && fired_) {
    const double left = 1.0 / maxFrameRate_ - (TheClock().Seconds() - lastFire_);
    if (left > 0) {
      Arm(left);
      return left;
    }
  }
  const double wait = pacing_ ? pacing_() : 0.0;
  if (wait >= kSleepBelow) {
    Arm(wait);
    return wait;
  }
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  if (maxFrameRate_ > 0) {
    fired_ = true;
    lastFire_ = TheClock().Seconds();
  }
  timer_->start(0);
  event_();
  return 0;
}

}  // namespace timing
