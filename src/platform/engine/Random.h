#pragma once

#include <cstdint>
#include <random>

#include "platform/engine/Service.h"

namespace Host {

/// Chance for what need not agree between clients.
class Random : public Service<Random> {
 public:
  void Seed(std::uint32_t seed) { source_.seed(seed); }

  /// From `min` up to `max` - 1; `min` when there is no such number.
  int Range(int min, int max) { return max > min ? std::uniform_int_distribution(min, max - 1)(source_) : min; }

  /// From 0 up to 1.
  float Fraction() { return std::uniform_real_distribution<float>()(source_); }

 private:
  std::mt19937 source_{std::random_device()()};
};

}  // namespace Host
