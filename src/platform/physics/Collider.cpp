/*
 * Checks the coefficients of the material as a collider is built, and picks the mass formula by
 * whether the shape has a radius.
 */
#include "platform/physics/Collider.h"

#include "platform/base/Errors.h"

namespace Physics {
namespace {

// Zero is allowed, and the test for finiteness is needed because infinity would pass the first
// comparison.
bool IsCoefficient(SoftFloat value) { return value >= SoftFloat::Zero() && value.IsFinite(); }

}  // namespace

Collider::Collider(const SoftVector3& extents, SoftFloat radius, const CollisionFilter& filter,
                   const Material& material)
    : extents_(extents), radius_(radius), filter_(filter), material_(material) {
  if (!IsCoefficient(material.friction) || !IsCoefficient(material.restitution)) {
    throw ArgumentError("A material's friction and restitution must be finite and not negative.");
  }
}

MassProperties Collider::GetMassProperties() const {
  return IsSphere() ? MassProperties::OfSphere(radius_) : MassProperties::OfBox(extents_);
}

}  // namespace Physics
