#include "containers/RandomHelper.h"

#include <algorithm>
#include <random>
#include <utility>

#include "platform/base/FloatToInt.h"

namespace Net::Share {
namespace {

constexpr float kStepsPerUnit = 10000;
constexpr float kStep = 0.0001F;

/// Only the steps at the ends can miss the bounds, so where any step fits, this many misses in a row never happen.
constexpr int kMaxDraws = 128;

}  // namespace

RandomHelper& RandomHelper::Shared() {
  // Never destroyed: network threads draw while statics are torn down.
  static auto* const shared = new RandomHelper(static_cast<std::int32_t>(std::random_device()()));
  return *shared;
}

void RandomHelper::InitSeed(std::int32_t seed) { Shared().Reseed(seed); }

std::int32_t RandomHelper::Range(std::int32_t minValue, std::int32_t maxValue) {
  return Shared().Range1(minValue, maxValue);
}

float RandomHelper::Range(float minValue, float maxValue) { return Shared().Range1(minValue, maxValue); }

std::int32_t RandomHelper::Range1(std::int32_t minValue, std::int32_t maxValue) {
  return Next(std::min(minValue, maxValue), std::max(minValue, maxValue));
}

float RandomHelper::Range1(float minValue, float maxValue) {
  if (minValue > maxValue) std::swap(minValue, maxValue);
  const std::int32_t low = FloatToInt(minValue * kStepsPerUnit);
  const std::int32_t high = FloatToInt(maxValue * kStepsPerUnit);
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    const float value = static_cast<float>(Range1(low, high)) * kStep;
    if (value >= minValue && value <= maxValue) return value;
  }
  return minValue;
}

}  // namespace Net::Share
