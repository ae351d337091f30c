#pragma once

#include <cstdint>

#include "platform/physics/SoftFloat.h"

/// Random numbers that every client draws alike: the PCG32 generator (XSH-RR) with a seeding of its own.
/// An exclusive range of integers that is empty throws ArgumentError.
class PCG {
 public:
  /// There are 2^63 sequences.
  PCG(std::uint64_t place, std::uint64_t sequence);

  void Advance();

  std::uint32_t Uint32();
  std::uint32_t Uint32(std::uint32_t maxExclusive);
  std::uint32_t Uint32(std::uint32_t minInclusive, std::uint32_t maxExclusive);
  std::uint32_t Uint32RangeInclusive(std::uint32_t minInclusive, std::uint32_t maxInclusive);

  std::int32_t Int32();
  /// From 0 to 2^31 − 1.
  std::int32_t Int32Positive();
  std::int32_t Int32RangeInclusive(std::int32_t minInclusive, std::int32_t maxInclusive);

  std::uint64_t Uint64();
  std::uint64_t Uint64(std::uint64_t maxExclusive);

  SoftFloat SoftFloatInclusive(SoftFloat minInclusive, SoftFloat maxInclusive);
  SoftFloat SoftFloatExclusive(SoftFloat minInclusive, SoftFloat maxExclusive);

  std::uint64_t state;
  /// The odd increment of the congruential step.
  std::uint64_t seed;

 private:
  SoftFloat Between(SoftFloat low, SoftFloat high, std::uint32_t divisor);
};
