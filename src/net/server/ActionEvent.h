#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "platform/reflect/Boxed.h"

namespace Net::Share {

/// Timed actions on a clock that moves one step with each `UpdateEvent`. Any thread may add and remove them, and so may
/// an action. Every `AddEvent` returns the id that `RemoveEvent` takes.
class ActionEvent {
 public:
  /// The clock's step. With the default, and a scene tick of 50 ms, one unit is a second.
  float _DeltaTime = 0.05F;

  /// Runs `act` once, at the first update after the delay. One that returns a bool runs again at every update for as
  /// long as it returns true.
  template <std::invocable Action>
  int AddEvent(float time, Action act) {
    return Add(time, 1, [act = std::move(act)]() mutable { return StaysDue(act); });
  }

  template <std::invocable<const Boxed&> Action>
  int AddEvent(float time, Action act, Boxed obj) {
    return AddEvent(time, std::bind_front(std::move(act), std::move(obj)));
  }

  /// Runs `act` `invokeNum` times, and at least once, `time` apart.
  int AddEvent(float time, int invokeNum, std::function<void(const Boxed&)> act, Boxed obj);

  void RemoveEvent(int actionId);

  /// For one thread at a time. An exception from an action leaves that action and those after it for the next update.
  void UpdateEvent();

  [[nodiscard]] float Time() const;
  [[nodiscard]] int Count() const;

 private:
  struct Event {
    int actionId;
    float time;  // Due once the clock is beyond it.
    float timeMax;
    int invokeNum;
    std::function<bool()> action;
  };

  template <class Action>
  static bool StaysDue(Action& act) {
    if constexpr (std::same_as<std::invoke_result_t<Action&>, bool>) {
      return act();
    } else {
      act();
      return false;
    }
  }

  int Add(float delay, int runs, std::function<bool()> action);
  [[nodiscard]] std::shared_ptr<Event> NextDue(int afterId) const;

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Event>> actions_;  // In the order of their ids.
  int actionId_ = 0;
  float time_ = 0;
};

}  // namespace Net::Share
