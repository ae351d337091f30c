#include "platform/ecs/FixedStepGroup.h"

#include <algorithm>

#include "platform/base/Errors.h"

namespace Ecs {

void FixedStepGroup::SetTimestep(float seconds) {
  if (!(seconds >= 0.0001F && seconds <= 10)) throw ArgumentOutOfRangeError("seconds");
  timestepSeconds_ = seconds;
}

void FixedStepGroup::Advance(double seconds) {
  // A step may run a little early, so that frames as long as a step run one each however the two were rounded.
  constexpr double kDueShare = 0.99;
  owedSeconds_ += std::clamp(seconds, 0.0, kMaxCatchUpSeconds);
  while (owedSeconds_ >= timestepSeconds_ * kDueShare) {
    owedSeconds_ -= timestepSeconds_;
    Update();
  }
}

}  // namespace Ecs
