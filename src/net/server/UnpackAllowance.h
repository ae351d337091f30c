#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <mutex>

#include "platform/base/Clock.h"

namespace Net::Server {

/// What one client may still make the server unpack, in bytes: a burst, refilled at a steady rate. What it unpacks
/// beyond it is owed, and paid off at the same rate. Taken from by the thread that reads the client, and looked at by
/// the unpacking threads, which serve first those that have the most left.
class UnpackAllowance {
 public:
  struct Rate {
    std::size_t burstBytes;
    std::size_t bytesPerSecond;
  };

  /// What is left, less than nothing while something is owed.
  [[nodiscard]] double Balance(TimePoint now, Rate rate) {
    const std::lock_guard lock(mutex_);
    Refill(now, rate);
    return bytes_;
  }

  /// May leave a debt.
  void Spend(std::size_t bytes, TimePoint now, Rate rate) {
    const std::lock_guard lock(mutex_);
    Refill(now, rate);
    bytes_ -= static_cast<double>(bytes);
  }

 private:
  void Refill(TimePoint now, Rate rate) {
    const auto burst = static_cast<double>(rate.burstBytes);
    if (!isStarted_) {
      isStarted_ = true;
      bytes_ = burst;
    } else if (now > refilled_) {
      const double seconds = std::chrono::duration<double>(now - refilled_).count();
      bytes_ += seconds * static_cast<double>(rate.bytesPerSecond);
    }
    bytes_ = std::min(bytes_, burst);
    refilled_ = std::max(refilled_, now);
  }

  std::mutex mutex_;
  bool isStarted_ = false;
  double bytes_ = 0;  // Fractions of a byte add up over many short refills.
  TimePoint refilled_ = TimePoint::min();
};

}  // namespace Net::Server
