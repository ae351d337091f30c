#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/base/Clock.h"

namespace Os {

/// Wakes one waiting thread. A notification with nobody waiting is kept for the next wait, and several count as one.
/// Each wait returns true when it took a notification, and false on its time-out or when its thread is asked to stop.
class Signal {
 public:
  /// Costs one atomic exchange when a notification is already pending.
  void Notify();

  bool Wait() { return WaitUntil(TimePoint::max()); }
  bool WaitFor(Duration timeout) { return WaitUntil(std::chrono::steady_clock::now() + timeout); }
  bool WaitUntil(TimePoint deadline);

 private:
  void WakeAll();

  std::atomic<bool> pending_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace Os
