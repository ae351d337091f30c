#pragma once

#include <string>

#include "platform/base/Errors.h"
#include "platform/physics/SoftFloat.h"

namespace Physics {

/// Returns `value`, or throws ArgumentError. `what` starts the message: "A sphere's radius".
inline SoftFloat RequirePositive(SoftFloat value, const char* what) {
  if (value > SoftFloat::Zero() && value.IsFinite()) return value;
  throw ArgumentError(std::string(what) + " must be positive and finite.");
}

}  // namespace Physics
