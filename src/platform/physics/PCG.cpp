/*
 * Draws random integers and soft floats from a 64-bit state that a multiply-and-add step moves on.
 * Each number comes from the parameterless Uint32, and ranges are cut from it by remainder. A
 * 64-bit number takes two draws and any other takes one, whatever the range, so callers that make
 * the same calls in the same order stay in step.
 */
#include "platform/physics/PCG.h"

#include <bit>

#include "platform/base/Errors.h"

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005U;
/// As many evenly spaced values as a SoftFloat holds exactly.
constexpr std::uint32_t kFloatSteps = 1U << 24;

template <class Unsigned>
Unsigned Below(Unsigned value, Unsigned width) {
  // The value was drawn before this check, so a throw still leaves the generator advanced.
  if (width == 0) throw ArgumentError("A random number cannot be drawn from an empty range.");
  return value % width;
}

}  // namespace

PCG::PCG(std::uint64_t place, std::uint64_t sequence) : seed(sequence * 2 + 1) {
  state = (place + seed) * kMultiplier + seed;
  Advance();
  Advance();
}

void PCG::Advance() { state = state * kMultiplier + seed; }

std::uint32_t PCG::Uint32() {
  const std::uint64_t old = state;
  Advance();
  // The top five bits of the old state choose the rotation, from 0 to 31.
  return std::rotr(static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27), static_cast<int>(old >> 59));
}

std::uint32_t PCG::Uint32(std::uint32_t maxExclusive) { return Below(Uint32(), maxExclusive); }

std::uint32_t PCG::Uint32(std::uint32_t minInclusive, std::uint32_t maxExclusive) {
  return minInclusive + Uint32(maxExclusive - minInclusive);
}

std::uint32_t PCG::Uint32RangeInclusive(std::uint32_t minInclusive, std::uint32_t maxInclusive) {
  // The width needs 64 bits: from 0 to 2^32 − 1 it is 2^32, which would wrap to 0.
  const std::uint64_t width = std::uint64_t{maxInclusive - minInclusive} + 1;
  return minInclusive + static_cast<std::uint32_t>(Uint32() % width);
}

std::int32_t PCG::Int32() { return static_cast<std::int32_t>(Uint32() - 2147483647U); }

std::int32_t PCG::Int32Positive() { return static_cast<std::int32_t>(Uint32() & 0x7FFF'FFFFU); }

std::int32_t PCG::Int32RangeInclusive(std::int32_t minInclusive, std::int32_t maxInclusive) {
  // Unsigned wrapping carries negative bounds through: −2 to 3 gives a width of 6, and an offset
  // of 4 lands on 2.
  return static_cast<std::int32_t>(
      Uint32RangeInclusive(static_cast<std::uint32_t>(minInclusive), static_cast<std::uint32_t>(maxInclusive)));
}

std::uint64_t PCG::Uint64() {
  // A statement of its own fixes which draw becomes the upper half; within one expression the
  // compiler could choose the order.
  const std::uint64_t upper = Uint32();
  return (upper << 32) | Uint32();
}

std::uint64_t PCG::Uint64(std::uint64_t maxExclusive) { return Below(Uint64(), maxExclusive); }

SoftFloat PCG::SoftFloatInclusive(SoftFloat minInclusive, SoftFloat maxInclusive) {
  // The largest draw equals this divisor, so the factor can reach exactly 1.
  return Between(minInclusive, maxInclusive, kFloatSteps - 1);
}

SoftFloat PCG::SoftFloatExclusive(SoftFloat minInclusive, SoftFloat maxExclusive) {
  return Between(minInclusive, maxExclusive, kFloatSteps);
}

SoftFloat PCG::Between(SoftFloat low, SoftFloat high, std::uint32_t divisor) {
  return (high - low) * (SoftFloat(Uint32(kFloatSteps)) / SoftFloat(divisor)) + low;
}
