#pragma once

#include "platform/ecs/SystemGroup.h"

namespace Ecs {

/// The group that every world has. The main loop updates the default world's once for each `Timestep()` of game time.
class FixedStepGroup final : public SystemGroup {
 public:
  /// In seconds; 1/60 unless set.
  [[nodiscard]] float Timestep() const { return timestepSeconds_; }
  /// Throws `ArgumentOutOfRangeError` outside 0.1 ms to 10 s.
  void SetTimestep(float seconds);

 protected:
  void OnCreate() override { SetTimestep(timestepSeconds_); }

 private:
  float timestepSeconds_ = 1.0F / 60;
};

}  // namespace Ecs
