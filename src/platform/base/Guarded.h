#pragma once

#include <mutex>
#include <utility>

/// A value that any thread may assign or read. Reading makes a copy.
template <class T>
class Guarded {
 public:
  Guarded() = default;
  explicit Guarded(T value) : value_(std::move(value)) {}

  Guarded& operator=(T value) {
    Exchange(std::move(value));
    return *this;
  }

  T Exchange(T value) {
    const std::lock_guard lock(mutex_);
    return std::exchange(value_, std::move(value));
  }

  [[nodiscard]] T Get() const {
    const std::lock_guard lock(mutex_);
    return value_;
  }
  operator T() const { return Get(); }

  bool operator==(const T& other) const { return Get() == other; }

  // The type registry reads and writes a field through these, as it does an atomic one.
  [[nodiscard]] T load() const { return Get(); }
  void store(T value) { Exchange(std::move(value)); }

 private:
  mutable std::mutex mutex_;
  T value_{};
};
