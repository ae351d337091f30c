#pragma once

#include <cstdint>

#include "containers/RandomSafe.h"

namespace Net::Share {

/// Ranges whose bounds may come in either order. `Range` draws from the process-wide generator, from any thread;
/// `Range1` draws from this one.
class RandomHelper : public RandomSafe {
 public:
  using RandomSafe::RandomSafe;

  /// Restarts the process-wide generator, which otherwise has a fresh seed in every process.
  static void InitSeed(std::int32_t seed);

  /// The larger bound is excluded, unless both are equal.
  [[nodiscard]] static std::int32_t Range(std::int32_t minValue, std::int32_t maxValue);
  [[nodiscard]] std::int32_t Range1(std::int32_t minValue, std::int32_t maxValue);

  /// A multiple of 0.0001 within the bounds; the smaller bound when the draw can reach none.
  [[nodiscard]] static float Range(float minValue, float maxValue);
  [[nodiscard]] float Range1(float minValue, float maxValue);

 private:
  static RandomHelper& Shared();
};

}  // namespace Net::Share
