#pragma once

#include <array>
#include <cstdint>

namespace Net::Share {

/// The sizes of hash tables, and a source of entropy for comparers.
class HashHelpers {
 public:
  static constexpr std::int32_t HashCollisionThreshold = 100;
  static constexpr std::int32_t MaxPrimeArrayLength = 2146435069;
  /// Bytes of entropy fetched at a time.
  static constexpr std::int32_t bufferSize = 1024;

  /// Ascending, each about a fifth above the one before.
  static const std::array<std::int32_t, 72> primes;

  /// The first table size that is at least `min`.
  [[nodiscard]] static std::int32_t GetPrime(std::int32_t min);
  /// The size to which a full table grows.
  [[nodiscard]] static std::int32_t ExpandPrime(std::int32_t oldSize);
  [[nodiscard]] static std::int32_t GetMinPrime() { return primes.front(); }
  [[nodiscard]] static bool IsPrime(std::int32_t candidate);

  /// From the system's cryptographic generator; for any thread.
  [[nodiscard]] static std::int64_t GetEntropy();
};

}  // namespace Net::Share
