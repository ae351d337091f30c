#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/base/Clock.h"

namespace Net::Event {

/// Actions that wait for their time, in the order of their addition. Any thread may add and remove, also from inside an
/// action; one thread scans.
class TimerList {
 public:
  explicit TimerList(const Clock& clock) : clock_(clock) {}

  /// `step` first runs after `delay`, and again `interval` after each run until it returns true. The ids count from 1.
  int Add(Duration delay, Duration interval, std::function<bool()> step);
  void Remove(int actionId);

  /// Runs what is due. An action that fails is logged and removed.
  void Scan();

 private:
  struct TimeAct {
    TimePoint time;
    Duration interval;
    std::shared_ptr<const std::function<bool()>> step;
  };

  /// Moves `actionId` on to the next due entry up to `lastId`; null when there is none.
  [[nodiscard]] std::shared_ptr<const std::function<bool()>> NextDue(int& actionId, int lastId);
  void Rearm(int actionId);
  [[nodiscard]] int LastId();

  const Clock& clock_;
  std::mutex mutex_;
  std::map<int, TimeAct> timeActs_;
  int actionId_ = 0;
};

}  // namespace Net::Event
