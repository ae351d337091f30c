#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/base/Clock.h"

namespace Arena {

/// How late the lists have been, in a fixed space. For one thread.
class Lateness {
 public:
  void Add(Duration late) {
    ++counts_[static_cast<std::size_t>(std::clamp<Duration::rep>(late / kStep, 0, kSteps - 1))];
    ++total_;
  }

  /// The lateness that this share of the lists stayed within, rounded up to a step. It says no more than one second.
  [[nodiscard]] double WithinMs(double share) const {
    std::size_t steps = 0;
    for (std::uint64_t within = 0; static_cast<double>(within) < share * static_cast<double>(total_);)
      within += counts_[steps++];
    return std::chrono::duration<double, std::milli>(steps * kStep).count();
  }

 private:
  static constexpr std::chrono::microseconds kStep{100};
  static constexpr int kSteps = 10'000;

  std::array<std::uint64_t, kSteps> counts_{};
  std::uint64_t total_ = 0;
};

}  // namespace Arena
