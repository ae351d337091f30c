/*
 * Answers distance and ray queries for a sphere centred on its local origin, and builds such
 * colliders once the radius has passed its check.
 */
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/Require.h"

namespace Physics {
namespace {

class SphereCollider final : public ConvexCollider {
 public:
  SphereCollider(SoftFloat radius, const CollisionFilter& filter, const Material& material)
      : ConvexCollider(SoftVector3::All(radius), radius, filter, material) {}

 private:
  Separation SeparationFrom(const SoftVector3& point) const override {
    const Separation fromCentre = Separation::Along(point, SoftVector3::Up());
    // The distance is negative inside: a point 1 from the centre of a sphere of radius 2 gives -1.
    return {fromCentre.normal, fromCentre.distance - Radius()};
  }

  /// Works back from the closest approach: the quadratic formula cancels its digits away when the start is far off.
  std::optional<SurfaceHit> CastRayFromOutside(const SoftVector3& start, const SoftVector3& delta) const override {
    const SoftFloat lengthSquared = LengthSquared(delta);
    // Where along `delta` the line comes closest to the centre. With radius 1, start (-3, 0, 0)
    // and delta (4, 0, 0) this is 12 / 16 = 0.75; half the chord takes 0.25 of the delta, so the
    // hit is at 0.5.
    const SoftFloat closest = -Dot(start, delta) / lengthSquared;
    const SoftFloat halfChordSquared = Radius() * Radius() - LengthSquared(start + delta * closest);
    // The negated test also turns away the NaN that a zero `delta` produces.
    if (!(closest > SoftFloat::Zero() && halfChordSquared >= SoftFloat::Zero())) return std::nullopt;
    const SoftFloat fraction = Max(closest - Sqrt(halfChordSquared / lengthSquared), SoftFloat::Zero());
    if (fraction > SoftFloat::One()) return std::nullopt;
    return SurfaceHit{fraction, SeparationFrom(start + delta * fraction).normal};
  }
};

}  // namespace

ColliderPtr Collider::Sphere(SoftFloat radius, const CollisionFilter& filter, const Material& material) {
  return std::make_shared<SphereCollider>(RequirePositive(radius, "A sphere's radius"), filter, material);
}

}  // namespace Physics
