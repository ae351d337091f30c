#pragma once

#include "platform/ecs/SystemGroup.h"

namespace Ecs {

/// The group that every world has: its members run once for each `Timestep()` of elapsed time.
class FixedStepGroup final : public SystemGroup {
 public:
  /// The most time that one call makes up for, so that a slow frame does not cause a slower one.
  static constexpr double kMaxCatchUpSeconds = 1.0 / 3;

  /// In seconds; 1/60 unless set.
  [[nodiscard]] float Timestep() const { return timestepSeconds_; }
  /// Throws `ArgumentOutOfRangeError` outside 0.1 ms to 10 s.
  void SetTimestep(float seconds);

  /// Runs the steps that have become due, which may be none.
  void Advance(double seconds);

 private:
  float timestepSeconds_ = 1.0F / 60;
  double owedSeconds_ = 0;
};

}  // namespace Ecs
