#pragma once

#include "platform/engine/Task.h"
#include "platform/reflect/Boxed.h"

namespace Host {

/// What a box holds for a `Task` of any result. Include this file where you describe a member that gives or takes one.
struct BoxedTask {
  Task<Boxed> task;

  template <class T>
  [[nodiscard]] static Task<Boxed> Erase(Task<T> typed) {
    if constexpr (std::is_void_v<T>) {
      co_await typed;
      co_return Boxed();
    } else {
      T result = co_await typed;
      co_return Boxed(std::move(result));
    }
  }

  template <class T>
  [[nodiscard]] static Task<T> Restore(Task<Boxed> erased) {
    const Boxed result = co_await erased;
    if constexpr (!std::is_void_v<T>) co_return result.As<T>();
  }
};

void Describe(Reflect::TypeBuilder<BoxedTask>& type);

}  // namespace Host

template <class T>
struct Reflect::Holding<Host::Task<T>> {
  using Value = Host::BoxedTask;
  static constexpr bool kNullable = true;

  static Boxed Box(const Host::Task<T>& task) {
    if constexpr (std::is_same_v<T, Boxed>) {
      return task ? Boxed(Value{task}) : Boxed();
    } else {
      return task ? Boxed(Value{Value::Erase(task)}) : Boxed();
    }
  }

  static Host::Task<T> Unbox(const Boxed& box) {
    return box ? Value::Restore<T>(box.Get<Value>().task) : Host::Task<T>();
  }
};
