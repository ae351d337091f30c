#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace Net::Share {

/// The chain heads of a hash table: for each bucket, the index of its first slot.
class BucketTable {
 public:
  /// Ends a chain.
  static constexpr int kNone = -1;

  BucketTable() = default;
  explicit BucketTable(int size)
      : heads_(size, kNone), size_(size), reciprocal_(std::numeric_limits<std::uint64_t>::max() / size_ + 1) {}

  [[nodiscard]] int Size() const { return static_cast<int>(size_); }

  // `hashCode` has 31 bits, and there are at least two buckets.
  [[nodiscard]] int Head(std::int32_t hashCode) const { return heads_[Bucket(hashCode)]; }
  [[nodiscard]] int& Head(std::int32_t hashCode) { return heads_[Bucket(hashCode)]; }

  void Clear() { heads_.assign(heads_.size(), kNone); }

 private:
  /// `hashCode` mod the size without a division: the low 64 bits of the first product are the fraction of the quotient,
  /// and that times the size is the remainder. Rounding the fraction up to 32 bits keeps it exact below 2^31 buckets.
  [[nodiscard]] std::uint32_t Bucket(std::int32_t hashCode) const {
    const std::uint64_t fraction = reciprocal_ * static_cast<std::uint32_t>(hashCode);
    return static_cast<std::uint32_t>(((fraction >> 32) + 1) * size_ >> 32);
  }

  std::vector<int> heads_;
  std::uint32_t size_ = 0;
  std::uint64_t reciprocal_ = 0;
};

}  // namespace Net::Share
