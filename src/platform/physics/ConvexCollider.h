/*
 * Turns queries about a convex solid into calls of two private functions that the shape supplies:
 * a signed separation from a point and a ray cast from outside. The queries are final, so a shape
 * varies only those two answers.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace Physics {

/// A solid of one convex piece, for which every question about spheres comes down to `SeparationFrom`.
class ConvexCollider : public Collider {
 public:
  void FindNear(const SoftVector3& point, SoftFloat reach, FunctionRef<void(const Separation&)> found) const final {
    const Separation separation = SeparationFrom(point);
    if (separation.distance <= reach) found(separation);
  }

  [[nodiscard]] std::optional<SoftFloat> CastSphere(const Sweep& sweep) const final {
    return sweep.Against([this](const SoftVector3& point) { return SeparationFrom(point); });
  }

  [[nodiscard]] std::optional<SurfaceHit> CastRay(const SoftVector3& start, const SoftVector3& delta) const final {
    const Separation separation = SeparationFrom(start);
    // Settles starts inside or on the surface, with a distance of zero or less, so
    // `CastRayFromOutside` can rely on a start beyond it.
    if (separation.distance <= SoftFloat::Zero()) return SurfaceHit{SoftFloat::Zero(), separation.normal};
    return CastRayFromOutside(start, delta);
  }

 protected:
  using Collider::Collider;

 private:
  [[nodiscard]] virtual Separation SeparationFrom(const SoftVector3& point) const = 0;
  [[nodiscard]] virtual std::optional<SurfaceHit> CastRayFromOutside(const SoftVector3& start,
                                                                     const SoftVector3& delta) const = 0;
};

}  // namespace Physics
