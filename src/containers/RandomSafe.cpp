/*
 * Fills a ring of 55 words from a seed and makes each number from the difference of two of them.
 * InternalSample advances the ring, and the public draws return, scale or narrow its result. It
 * and Reseed lock the same non-recursive mutex, so neither may call the other.
 */
#include "containers/RandomSafe.h"

#include <chrono>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/base/Clock.h"
#include "platform/base/Errors.h"
#include "platform/base/FloatToInt.h"

namespace Net::Share {
namespace {

constexpr std::int32_t kModulus = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kSeedConstant = 161803398;

/// The subtraction wraps around, which it does for large seeds; a negative difference is raised by the modulus.
std::int32_t Subtract(std::int32_t a, std::int32_t b) {
  const auto difference = static_cast<std::int32_t>(std::int64_t{a} - b);
  return difference < 0 ? difference + kModulus : difference;
}

std::int32_t TickCount() {
  const Duration sinceStart = Clock::Steady().Now().time_since_epoch();
  return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

}  // namespace

RandomSafe::RandomSafe() : RandomSafe(TickCount()) {}

RandomSafe::RandomSafe(std::int32_t seed) { Reseed(seed); }

void RandomSafe::Reseed(std::int32_t seed) {
  const std::lock_guard lock(mutex_);
  // std::abs cannot represent the magnitude of the lowest 32-bit value, so that seed counts as the
  // modulus. Seeds 5 and -5 start the same sequence.
  std::int32_t previous = kSeedConstant - (seed < -kModulus ? kModulus : std::abs(seed));
  std::int32_t word = 1;
  seedArray_[kWords] = previous;
  for (int i = 1; i < kWords; ++i) {
    // 21 and 55 share no factor, so i from 1 to 54 fills words 21, 42, 8 and so on, each of 1 to
    // 54 once.
    seedArray_[21 * i % kWords] = word;
    previous = std::exchange(word, Subtract(previous, word));
  }
  for (int pass = 0; pass < 4; ++pass) {
    for (int i = 1; i <= kWords; ++i) seedArray_[i] = Subtract(seedArray_[i], seedArray_[1 + (i + 30) % kWords]);
  }
  inext_ = 0;
  // Both positions step together and stay 21 apart around the ring: the first draw subtracts word
  // 22 from word 1.
  inextp_ = 21;
}

std::int32_t RandomSafe::InternalSample() {
  const std::lock_guard lock(mutex_);
  inext_ = inext_ % kWords + 1;
  inextp_ = inextp_ % kWords + 1;
  const std::int32_t word = Subtract(seedArray_[inext_], seedArray_[inextp_]);
  // A word equal to the modulus would bring Sample up to 1, so it is lowered by one.
  return seedArray_[inext_] = word == kModulus ? kModulus - 1 : word;
}

double RandomSafe::Sample() { return InternalSample() * (1.0 / kModulus); }

double RandomSafe::GetSampleForLargeRange() {
  const double magnitude = InternalSample();
  // The second draw only picks the sign. An even one with magnitude 2147483646 leads to 0, an odd
  // one to 4294967292 / 4294967293, still below 1.
  const double value = InternalSample() % 2 == 0 ? -magnitude : magnitude;
  return (value + 2147483646.0) / 4294967293.0;
}

std::int32_t RandomSafe::Next() { return InternalSample(); }

std::int32_t RandomSafe::Next(std::int32_t minValue, std::int32_t maxValue) {
  if (minValue > maxValue) throw ArgumentOutOfRangeError("minValue", "");
  const std::int64_t range = std::int64_t{maxValue} - minValue;
  const double sample = range <= kModulus ? Sample() : GetSampleForLargeRange();
  return static_cast<std::int32_t>(minValue + FloatToInt<std::int64_t>(sample * static_cast<double>(range)));
}

std::int32_t RandomSafe::Next(std::int32_t maxValue) {
  if (maxValue < 0) throw ArgumentOutOfRangeError("maxValue", "");
  return FloatToInt(Sample() * maxValue);
}

double RandomSafe::NextDouble() { return Sample(); }

void RandomSafe::NextBytes(std::span<std::uint8_t> buffer) {
  for (std::uint8_t& byte : buffer) byte = static_cast<std::uint8_t>(InternalSample());
}

}  // namespace Net::Share
