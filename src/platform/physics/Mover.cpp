/*
 * Carries one body through a step. The constructor copies the state out of the `Body`, the other
 * methods change the copy, and `Finish` writes it back. Moments are fractions of the step:
 * `pose.position` belongs to the moment `time`, and `motion` is the travel of a whole step. The
 * spin is held in the world's frame here, but in the body's own frame in `Body`, so it is
 * converted on the way in and out.
 */
#include "platform/physics/Mover.h"

namespace Physics {
namespace {

constexpr SoftFloat kSkinInRadii(1.0F / 256);
// For a radius of 256 the skin is 1 and the core 253.
constexpr SoftFloat kCoreInRadii(1 - 3.0F / 256);

SoftVector3 Damped(const SoftVector3& velocity, SoftFloat damping, SoftFloat seconds) {
  if (damping.IsZero()) return velocity;
  // The clamp keeps strong damping from reversing the motion: 3 a second over half a second gives
  // −0.5, which becomes 0.
  return velocity * Clamp(SoftFloat::One() - damping * seconds, SoftFloat::Zero(), SoftFloat::One());
}

/// Turns by 2 atan(angle / 2) rather than by the angle: no sine is needed, and no spin gives more than half a turn.
SoftQuaternion Turned(const SoftQuaternion& rotation, const SoftVector3& angular, SoftFloat seconds) {
  // At 4 radians a second for half a second, the half angle is 1, and the turn is 90 degrees
  // rather than about 115.
  const auto [x, y, z] = angular * (seconds * SoftFloat::Half());
  return Normalize(SoftQuaternion{x, y, z, SoftFloat::One()} * rotation);
}

}  // namespace

Mover::Mover(const Body& body, std::size_t index)
    : index(index),
      collider(body.collider.get()),
      isDynamic(body.isDynamic),
      skin(collider->Radius() * kSkinInRadii),
      coreRadius(collider->Radius() * kCoreInRadii),
      pose(body.pose) {
  CoverPlace();
  if (!isDynamic) return;
  mass = body.mass;
  linear = body.velocity.linear;
  if (!body.velocity.angular.IsZero()) angular = pose.DirectionToWorld(body.velocity.angular);
}

void Mover::Accelerate(const SoftVector3& gravityPerStep, const Damping& damping, SoftFloat seconds) {
  linear = Damped(linear, damping.linear, seconds) + gravityPerStep;
  angular = Damped(angular, damping.angular, seconds);
}

void Mover::Finish(Body& body, SoftFloat seconds) {
  Pose end{PositionAt(SoftFloat::One()), pose.rotation};
  Velocity velocity{.linear = linear};
  if (!angular.IsZero()) {
    velocity.angular = pose.DirectionToLocal(angular);
    end.rotation = Turned(pose.rotation, angular, seconds);
  }
  // If a result overflows, the body keeps its old pose and comes to rest, so its state stays
  // finite.
  const bool overflowed = !end.IsFinite() || !velocity.IsFinite();
  if (!overflowed) body.pose = end;
  body.velocity = overflowed ? Velocity{} : velocity;
}

SoftVector3 Mover::PositionAt(SoftFloat moment) const {
  if (moment == time || motion.IsZero()) return pose.position;
  const SoftFloat elapsed = moment - time;
  return pose.position + (elapsed == SoftFloat::One() ? motion : motion * elapsed);
}

void Mover::AdvanceTo(SoftFloat moment) {
  // The position must be worked out before `time` changes, since `PositionAt` measures from the
  // old moment.
  pose.position = PositionAt(moment);
  time = moment;
  CoverPlace();
}

void Mover::SetCourse(const SoftVector3& motionPerStep) {
  // The new motion counts from the current `time` onward, so the mover must first be advanced to
  // the moment of the change.
  motion = motionPerStep;
  // These bounds cover the rest of the step, until `AdvanceTo` sets them back to a single place.
  bounds = Bounds::Around(pose.position, PositionAt(SoftFloat::One()), Extents(coreRadius));
}

void Mover::CoverPlace() { bounds = Bounds::Around(pose.position, Extents(collider->Radius() + skin)); }

SoftVector3 Mover::Extents(SoftFloat radiusIfSphere) const {
  if (collider->IsSphere()) return SoftVector3::All(radiusIfSphere);
  if (!pose.IsRotated()) return collider->Extents();
  const auto [x, y, z] = collider->Extents();
  // Adds up the reach of the three turned half axes: a cube of half size 1, turned 45 degrees
  // about z, reaches about 1.41 along x and y.
  return Abs(Rotate(pose.rotation, {.x = x})) + Abs(Rotate(pose.rotation, {.y = y})) +
         Abs(Rotate(pose.rotation, {.z = z}));
}

SoftVector3 Mover::VelocityAt(const SoftVector3& arm) const {
  return arm.IsZero() ? linear : linear + Cross(angular, arm);
}

SoftFloat Mover::InverseMassAt(const SoftVector3& arm, const SoftVector3& direction) const {
  if (arm.IsZero()) return mass.inverseMass;
  const SoftVector3 lever = Cross(arm, direction);
  // The second term is how much the point yields by turning, so a push off centre meets less
  // resistance.
  return mass.inverseMass + Dot(lever, SpinFrom(lever));
}

void Mover::ApplyImpulse(const SoftVector3& arm, const SoftVector3& impulse) {
  // A fixed body takes no impulse, so callers may apply one to both sides of a pair.
  if (!isDynamic) return;
  linear += impulse * mass.inverseMass;
  if (!arm.IsZero()) angular += SpinFrom(Cross(arm, impulse));
}

SoftVector3 Mover::SpinFrom(const SoftVector3& angularImpulse) const {
  const SoftVector3& inverse = mass.inverseInertia;
  // With equal inverse moments the result is the same in any frame, so both rotations can be
  // skipped.
  if (inverse == SoftVector3::All(inverse.x)) return angularImpulse * inverse.x;
  return pose.DirectionToWorld(pose.DirectionToLocal(angularImpulse) * inverse);
}

}  // namespace Physics
