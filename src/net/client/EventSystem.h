#pragma once

#include <concepts>
#include <functional>

#include "platform/base/DateTime.h"
#include "platform/reflect/Boxed.h"

namespace Net::Event {

/// The process-wide timers. Their actions run one after another on a thread that scans the list every millisecond. A
/// client's close pauses that thread, and the next connect or timer starts it again. Each addition returns its id.
class EventSystem {
 public:
  static int AddEvent(int millisecondsTimeout, std::function<void()> action);
  static int AddEvent(DateTime time, std::function<void()> action);

  /// An action that returns a bool is repeated, at the distance of its first run, until it returns true.
  template <class Time, std::invocable<const Boxed&> Action>
  static int AddEvent(Time time, Action action, Boxed obj) {
    return Add(DelayOf(time), [action = std::move(action), obj = std::move(obj)]() mutable {
      if constexpr (std::same_as<std::invoke_result_t<Action, const Boxed&>, bool>) {
        return action(obj);
      } else {
        action(obj);
        return true;
      }
    });
  }

  static void RemoveEvent(int actionId);

  static void Describe(Reflect::TypeBuilder<EventSystem>& type);

 private:
  [[nodiscard]] static std::chrono::milliseconds DelayOf(int milliseconds);
  [[nodiscard]] static std::chrono::milliseconds DelayOf(DateTime time);
  static int Add(std::chrono::milliseconds delay, std::function<bool()> step);
};

}  // namespace Net::Event
