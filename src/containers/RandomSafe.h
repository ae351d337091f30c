#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <span>

namespace Net::Share {

/// A seeded generator that threads may share: Knuth's subtractive method over 55 words, each step under a lock. It is
/// predictable, so not for secrets.
class RandomSafe {
 public:
  /// Seeds with the millisecond tick count.
  RandomSafe();
  explicit RandomSafe(std::int32_t seed);
  virtual ~RandomSafe() = default;

  /// From 0 up to but not including 1. `NextDouble` and ranges of up to 2^31 − 1 values draw through it.
  virtual double Sample();

  // Upper bounds are excluded, except that an empty range gives its lower bound.
  virtual std::int32_t Next();
  virtual std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);
  virtual std::int32_t Next(std::int32_t maxValue);

  virtual double NextDouble();
  virtual void NextBytes(std::span<std::uint8_t> buffer);

 protected:
  /// Starts afresh, as one step: a racing draw comes from the old sequence or from the new.
  void Reseed(std::int32_t seed);

 private:
  static constexpr int kWords = 55;

  std::int32_t InternalSample();
  double GetSampleForLargeRange();

  std::mutex mutex_;
  std::array<std::int32_t, kWords + 1> seedArray_{};  // Word 0 is not used.
  int inext_ = 0;
  int inextp_ = 0;
};

}  // namespace Net::Share
