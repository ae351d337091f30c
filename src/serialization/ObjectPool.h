#pragma once

#include <utility>

#include "containers/StackSafe.h"

namespace Net::Share {

/// The process-wide pool of spare values of one type, usable from any thread. A value comes back as it was pushed.
template <class T>
class ObjectPool {
 public:
  ObjectPool() = delete;

  /// Adds `poolSize` fresh values.
  static void Init(int poolSize) {
    for (int i = 0; i < poolSize; ++i) Push(T());
  }

  /// A fresh value when the pool is empty.
  [[nodiscard]] static T Take() {
    T value{};
    return Stack().TryPop(value) ? std::move(value) : T();
  }

  static void Push(T value) { Stack().Push(std::move(value)); }

 private:
  // Never destroyed: a worker thread may still use the pool while the process exits.
  static StackSafe<T>& Stack() {
    static auto& stack = *new StackSafe<T>;
    return stack;
  }
};

}  // namespace Net::Share
