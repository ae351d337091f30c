#pragma once

#include <cstddef>

#include "platform/physics/Body.h"
#include "platform/physics/Bounds.h"

namespace Physics {

/// A body while a step works on it. Between impacts it moves in a straight line, and it turns only at the end.
/// Times are fractions of the step, and every vector is in the world's frame.
struct Mover {
  /// Takes the body as it stands.
  Mover(const Body& body, std::size_t index);

  void Accelerate(const SoftVector3& gravityPerStep, const Damping& damping, SoftFloat seconds);
  /// Turns the body, and writes it back unless the step's arithmetic overflowed: then it stops where it was.
  void Finish(Body& body, SoftFloat seconds);

  /// The frame to ask the collider in. A sphere is the same however it is turned, so its frame is not.
  [[nodiscard]] Pose ShapePose() const { return collider->IsSphere() ? Pose{pose.position} : pose; }
  [[nodiscard]] SoftVector3 PositionAt(SoftFloat moment) const;
  /// Also narrows the bounds to what the body touches there.
  void AdvanceTo(SoftFloat moment);
  /// Sets the motion for the rest of the step, and the bounds around that path.
  void SetCourse(const SoftVector3& motionPerStep);

  // `arm` leads from the body's origin to a point of contact. A zero arm costs next to nothing.
  [[nodiscard]] SoftVector3 VelocityAt(const SoftVector3& arm) const;
  [[nodiscard]] SoftFloat InverseMassAt(const SoftVector3& arm, const SoftVector3& direction) const;
  void ApplyImpulse(const SoftVector3& arm, const SoftVector3& impulse);

  std::size_t index;
  const Collider* collider;
  bool isDynamic;
  Mass mass;

  /// A sphere touches what is within this distance of its surface, on either side. Zero for other shapes.
  SoftFloat skin;
  /// The radius of a sphere without a few skins: the part that nothing fixed may enter. It is this core that is swept,
  /// so that a sphere which rests on a floor clears the edges that lie in that floor.
  SoftFloat coreRadius;

  /// Where the body is at `time`.
  Pose pose;
  SoftFloat time;
  SoftVector3 motion;
  Bounds bounds;

  SoftVector3 linear;
  SoftVector3 angular;
  /// A distance to move out of other moving bodies, which leaves no velocity behind.
  SoftVector3 drift;

  int contactCount = 0;
  int impactCount = 0;

 private:
  [[nodiscard]] SoftVector3 Extents(SoftFloat radiusIfSphere) const;
  [[nodiscard]] SoftVector3 SpinFrom(const SoftVector3& angularImpulse) const;
  void CoverPlace();
};

}  // namespace Physics
