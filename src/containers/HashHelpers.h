#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <string>

#include "containers/DefaultComparer.h"

namespace Net::Share {

class IWellKnownStringEqualityComparer;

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

  /// Here and below, a null pointer stands for no comparer.
  template <class TComparer>
  [[nodiscard]] static bool IsWellKnownEqualityComparer(const TComparer* comparer) {
    return comparer == nullptr || std::same_as<TComparer, DefaultComparer<std::string>> || kOffersStandIns<TComparer>;
  }

  template <class TComparer>
  [[nodiscard]] static auto GetRandomizedEqualityComparer([[maybe_unused]] const TComparer* comparer) {
    if constexpr (kOffersStandIns<TComparer>) {
      return comparer != nullptr ? comparer->GetRandomizedEqualityComparer() : nullptr;
    } else {
      return nullptr;
    }
  }

  template <class TComparer>
  [[nodiscard]] static auto GetEqualityComparerForSerialization(const TComparer* comparer) {
    if constexpr (kOffersStandIns<TComparer>) {
      return comparer != nullptr ? comparer->GetEqualityComparerForSerialization() : nullptr;
    } else {
      return comparer;
    }
  }

 private:
  template <class TComparer>
  static constexpr bool kOffersStandIns = std::derived_from<TComparer, IWellKnownStringEqualityComparer>;
};

}  // namespace Net::Share
