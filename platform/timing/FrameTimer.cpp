#include "platform/timing/FrameTimer.h"

#include <QTimer>

#include "platform/timing/Clock.h"

namespace timing {

FrameTimer::FrameTimer(Clock* clock, QObject* parent)
    : QObject(parent), clock_(clock), timer_(std::make_unique<QTimer>()) {
  timer_->setInterval(0);
  QObject::connect(timer_.get(), &QTimer::timeout, this, [this] { Pass(); });
}

FrameTimer::~FrameTimer() = default;

Clock& FrameTimer::TheClock() const { return clock_ ? *clock_ : ProcessClock(); }

void FrameTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled) {
    timer_->start();
  } else {
    timer_->stop();
  }
}

void FrameTimer::Pass() {
  if (!enabled_ || !event_) return;
  if (maxFrameRate_ > 0) {
    const double now = TheClock().Seconds();
    if (fired_ && now - lastFire_ < 1.0 / maxFrameRate_) return;
    fired_ = true;
    lastFire_ = now;
  }
  event_();
}

}  // namespace timing
