#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/Mass.h"
#include "platform/physics/Pose.h"

namespace Physics {

struct Velocity {
  /// Units a second, in the world's frame.
  SoftVector3 linear;
  /// Radians a second, in the body's own frame.
  SoftVector3 angular;

  [[nodiscard]] bool IsFinite() const { return linear.IsFinite() && angular.IsFinite(); }

  friend bool operator==(const Velocity&, const Velocity&) = default;
};

/// A step of t seconds scales each velocity by 1 − damping × t, kept between 0 and 1.
struct Damping {
  SoftFloat linear;
  SoftFloat angular;
};

/// A body without a collider, or whose state is not finite, is left as it is and meets nothing.
struct Body {
  Pose pose;
  ColliderPtr collider;
  /// The members below count only when this is set.
  bool isDynamic = false;
  Velocity velocity;
  Mass mass;
  Damping damping;

  [[nodiscard]] bool TakesPart() const { return collider && pose.IsFinite() && (!isDynamic || velocity.IsFinite()); }
};

}  // namespace Physics
