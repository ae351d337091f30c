#pragma once

#include "platform/math/Quaternion.h"

// Poses and meshes of a scene become bodies of the match. These give the same bits on every processor, which the C
// maths library does not promise.
namespace Host::Exact {

/// (cosine, sine), exact at the multiples of 90 degrees.
[[nodiscard]] Vector2 UnitCircle(double degrees);

/// As `Quaternion::FromEuler`.
[[nodiscard]] Quaternion FromEuler(const Vector3& degrees);

}  // namespace Host::Exact
