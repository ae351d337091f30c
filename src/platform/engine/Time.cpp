/*
 * Advances the clocks once a frame and pays out capped game time in fixed steps, carrying the
 * remainder over.
 */
#include "platform/engine/Time.h"

#include <algorithm>

namespace Host {

void Time::SetFixedStep(Duration step) {
  if (step <= Duration::zero()) throw ArgumentOutOfRangeError("step");
  fixedStep_ = step;
}

void Time::BeginFrame(Duration elapsed) {
  ++frame_;
  delta_ = std::min(elapsed, kLongestFrame);
  real_ += elapsed;
  game_ += delta_;
  unstepped_ += delta_;
}

bool Time::TakeFixedStep() {
  if (unstepped_ < fixedStep_) return false;
  // 40 ms at 15 ms a step gives two steps and leaves 10 ms.
  unstepped_ -= fixedStep_;
  return true;
}

}  // namespace Host
