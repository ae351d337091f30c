#pragma once

#include <gmock/gmock.h>

#include <ostream>

#include "platform/physics/SoftVector3.h"

inline void PrintTo(SoftFloat value, std::ostream* out) { *out << value.ToFloat(); }

inline void PrintTo(const SoftVector3& v, std::ostream* out) {
  *out << '(' << v.x.ToFloat() << ", " << v.y.ToFloat() << ", " << v.z.ToFloat() << ')';
}

/// Each component of a SoftVector3 is within `tolerance` of the expected one.
MATCHER_P2(Near, expected, tolerance, "") {
  return arg.IsFinite() && MaxComponent(Abs(arg - expected)).ToFloat() <= tolerance;
}
