#pragma once

#include "platform/os/Thread.h"

namespace Net::Server {

/// Keeps the passes of a loop a period apart. The first piece of work after a quiet spell is taken at once, while under
/// load one wake-up serves all that a period has gathered.
class PassPace {
 public:
  explicit PassPace(Duration period = std::chrono::milliseconds(1)) : period_(period) {}

  /// Sleeps for what is left of the period that began with the latest `BeginPass`.
  void Wait() const {
    if (Clock::Steady().Now() < nextPass_) Os::SleepUntil(nextPass_);
  }

  void BeginPass() { nextPass_ = Clock::Steady().Now() + period_; }

 private:
  Duration period_;
  TimePoint nextPass_ = TimePoint::min();
};

}  // namespace Net::Server
