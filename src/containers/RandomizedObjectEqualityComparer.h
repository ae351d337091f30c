#pragma once

#include <cstdint>
#include <memory>

#include "containers/DefaultComparer.h"
#include "containers/HashHelpers.h"

namespace Net::Share {

class RandomizedObjectEqualityComparer;

/// A comparer that can name a randomised stand-in for itself, and what to store in its place.
class IWellKnownStringEqualityComparer {
 public:
  using Comparer = std::shared_ptr<const RandomizedObjectEqualityComparer>;

  virtual ~IWellKnownStringEqualityComparer() = default;
  [[nodiscard]] virtual Comparer GetRandomizedEqualityComparer() const = 0;
  [[nodiscard]] virtual Comparer GetEqualityComparerForSerialization() const = 0;
};

/// Compares objects that may be null by their own equality. Its entropy tells comparers apart and takes no part in
/// hashing objects.
class RandomizedObjectEqualityComparer final : public IWellKnownStringEqualityComparer {
 public:
  template <class T>
  [[nodiscard]] bool Equals(const T* x, const T* y) const {
    return x != nullptr && y != nullptr ? DefaultComparer<T>().Equals(*x, *y) : x == y;
  }

  template <class T>
  [[nodiscard]] std::int32_t GetHashCode(const T* object) const {
    return object != nullptr ? DefaultComparer<T>().GetHashCode(*object) : 0;
  }

  [[nodiscard]] bool Equals(const RandomizedObjectEqualityComparer& other) const { return entropy_ == other.entropy_; }
  [[nodiscard]] std::int32_t GetHashCode() const {
    return DefaultComparer<std::string>().GetHashCode("RandomizedObjectEqualityComparer") ^
           static_cast<std::int32_t>(entropy_ & 0x7FFFFFFF);
  }

  [[nodiscard]] Comparer GetRandomizedEqualityComparer() const override {
    return std::make_shared<RandomizedObjectEqualityComparer>();
  }
  [[nodiscard]] Comparer GetEqualityComparerForSerialization() const override { return nullptr; }

 private:
  std::int64_t entropy_ = HashHelpers::GetEntropy();
};

}  // namespace Net::Share
