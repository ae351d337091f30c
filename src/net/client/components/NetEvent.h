#pragma once

#include <functional>
#include <memory>

#include "net/client/EventSystem.h"
#include "platform/base/Guarded.h"
#include "platform/engine/Component.h"
#include "platform/engine/Waits.h"
#include "platform/os/MainThreadContext.h"

namespace Net::Client {

/// Timed work for the main thread: context events, which any thread may add, and routines on a component.
class NetEvent : public Event::EventSystem {
 public:
  using Action = std::function<void()>;
  using Condition = std::function<bool()>;

  /// Where context events run: the context of the first caller that had one.
  static inline Guarded<std::shared_ptr<Os::MainThreadContext>> Context;

  static void AddContextEvent(int millisecondsTimeout, Action action);
  static void AddContextEvent(int millisecondsTimeout, std::function<void(const Boxed&)> action, Boxed state);

  /// Runs `updateAct` every frame until the time is over, and then `endAct`.
  static Host::Routine WaitHandle(int milliseconds, Action updateAct, Action endAct);

  /// Runs `action` with `obj`, `invokeNum` times, each after `time` seconds.
  template <class T, std::invocable<T&> Repeated>
  static Host::Routine WaitHandle(float time, int invokeNum, Repeated action, T obj) {
    for (; invokeNum >= 1; --invokeNum) {
      co_await Host::DelaySeconds(time);
      action(obj);
    }
  }

  /// Asks `condition` every frame until it holds.
  static Host::Routine WaitHandle(Condition condition);

  template <class T, std::predicate<T&> Test>
  static Host::Routine WaitHandle(Test condition, T obj) {
    return WaitHandle([condition = std::move(condition), obj = std::move(obj)]() mutable { return condition(obj); });
  }

  /// Starts on `component` the routine that `WaitHandle` makes of the other arguments.
  template <class... Arguments>
    requires requires(Arguments&&... arguments) { WaitHandle(std::forward<Arguments>(arguments)...); }
  static void AddCoroutineEvent(Host::Component& component, Arguments&&... arguments) {
    component.StartRoutine(WaitHandle(std::forward<Arguments>(arguments)...));
  }

  static void AddCoroutineEvent(Host::Component& component, int milliseconds, Action action);

  static void Describe(Reflect::TypeBuilder<NetEvent>& type);
};

}  // namespace Net::Client
