#pragma once

#include "platform/physics/SoftQuaternion.h"

namespace Physics {

/// Where a body is. Most of an arena is not rotated, which the conversions make nearly free.
struct Pose {
  SoftVector3 position;
  /// Of unit length.
  SoftQuaternion rotation;

  [[nodiscard]] bool IsRotated() const { return !rotation.Xyz().IsZero(); }
  [[nodiscard]] bool IsFinite() const { return position.IsFinite() && rotation.IsFinite(); }

  [[nodiscard]] SoftVector3 DirectionToWorld(const SoftVector3& direction) const {
    return IsRotated() ? Rotate(rotation, direction) : direction;
  }
  [[nodiscard]] SoftVector3 DirectionToLocal(const SoftVector3& direction) const {
    return IsRotated() ? Rotate(Conjugate(rotation), direction) : direction;
  }
  [[nodiscard]] SoftVector3 PointToLocal(const SoftVector3& point) const { return DirectionToLocal(point - position); }
};

}  // namespace Physics
