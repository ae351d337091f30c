/*
 * Measures a box centred on its own origin against points and segments, and leaves the sphere and
 * inside-start cases to the base class, which calls the two overrides here. All of it works with
 * half sizes, which the factory gets by halving the checked full size. The radius passed down is
 * zero, since any other value would mark a sphere.
 */
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/Require.h"

namespace Physics {
namespace {

SoftFloat WithSignOf(SoftFloat magnitude, SoftFloat sign) { return sign < SoftFloat::Zero() ? -magnitude : magnitude; }

SoftVector3 FaceNormal(std::size_t axis, SoftFloat side) {
  SoftVector3 normal;
  normal[axis] = WithSignOf(SoftFloat::One(), side);
  return normal;
}

class BoxCollider final : public ConvexCollider {
 public:
  BoxCollider(const SoftVector3& halfSize, const CollisionFilter& filter, const Material& material)
      : ConvexCollider(halfSize, SoftFloat::Zero(), filter, material) {}

 private:
  Separation SeparationFrom(const SoftVector3& point) const override {
    const SoftVector3 beyond = Abs(point) - Extents();
    const std::size_t axis = MaxAxis(beyond);
    const SoftVector3 normal = FaceNormal(axis, point[axis]);
    // Within both other slabs the largest excess is the signed distance: half sizes of 1 and a
    // point at (0.5, 0, 0) give −0.5 along +x.
    if (beyond[(axis + 1) % 3] <= SoftFloat::Zero() && beyond[(axis + 2) % 3] <= SoftFloat::Zero()) {
      return {normal, beyond[axis]};
    }
    // Past an edge, half sizes of 1 and a point at (4, 5, 0) give the offset (3, 4, 0), of length
    // 5.
    const auto [x, y, z] = Max(beyond, SoftVector3::Zero());
    return Separation::Along({WithSignOf(x, point.x), WithSignOf(y, point.y), WithSignOf(z, point.z)}, normal);
  }

  /// Narrows the segment to the part that lies between each pair of opposite faces.
  std::optional<SurfaceHit> CastRayFromOutside(const SoftVector3& start, const SoftVector3& delta) const override {
    SurfaceHit entry{-SoftFloat::Infinity()};
    SoftFloat exit = SoftFloat::One();
    for (std::size_t axis = 0; axis < 3; ++axis) {
      // A segment parallel to these faces cannot be divided by its zero delta; it misses if it
      // starts outside them.
      if (delta[axis].IsZero()) {
        if (Abs(start[axis]) > Extents()[axis]) return std::nullopt;
        continue;
      }
      const SoftFloat farFace = WithSignOf(Extents()[axis], delta[axis]);
      const SoftFloat enters = (-farFace - start[axis]) / delta[axis];
      if (enters > entry.fraction) entry = {enters, FaceNormal(axis, -farFace)};
      exit = Min(exit, (farFace - start[axis]) / delta[axis]);
    }
    // A segment of no length also ends here, its entry still at minus infinity.
    if (entry.fraction < SoftFloat::Zero() || entry.fraction > exit) return std::nullopt;
    return entry;
  }
};

}  // namespace

ColliderPtr Collider::Box(const SoftVector3& size, const CollisionFilter& filter, const Material& material) {
  for (const SoftFloat side : {size.x, size.y, size.z}) RequirePositive(side, "A box's size");
  return std::make_shared<BoxCollider>(size * SoftFloat::Half(), filter, material);
}

}  // namespace Physics
