/*
 * Checks and keeps the timestep, and passes it on to the engine's clock for the default world
 * alone.
 */
#include "platform/ecs/FixedStepGroup.h"

#include "platform/base/Errors.h"
#include "platform/ecs/World.h"
#include "platform/engine/Time.h"

namespace Ecs {

void FixedStepGroup::SetTimestep(float seconds) {
  // Put as a negation so that NaN is refused too.
  if (!(seconds >= 0.0001F && seconds <= 10)) throw ArgumentOutOfRangeError("seconds");
  timestepSeconds_ = seconds;
  if (&GetWorld() != World::Default()) return;
  Host::Time::Current().SetFixedStep(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds)));
}

}  // namespace Ecs
