/*
 * Works out moments of inertia for a mass of 1, then scales them by the real mass and stores
 * inverses.
 */
#include "platform/physics/Mass.h"

#include "platform/physics/Require.h"

namespace Physics {
namespace {

/// A shape with no extent about an axis does not turn about it.
SoftFloat InverseMoment(SoftFloat moment) {
  // A moment of zero gives an infinite inverse, which becomes zero here.
  const SoftFloat inverse = SoftFloat::One() / moment;
  return inverse.IsFinite() ? inverse : SoftFloat::Zero();
}

}  // namespace

MassProperties MassProperties::OfSphere(SoftFloat radius) {
  constexpr SoftFloat kTwoFifths(0.4F);
  return {.inertia = SoftVector3::All(kTwoFifths * (radius * radius))};
}

MassProperties MassProperties::OfBox(const SoftVector3& halfSize) {
  const auto [x, y, z] = halfSize * halfSize;
  // Half sizes 1, 2 and 3 have squares 1, 4 and 9, giving moments 13/3, 10/3 and 5/3.
  return {.inertia = SoftVector3{y + z, x + z, x + y} / SoftFloat(3)};
}

Mass Mass::Dynamic(const MassProperties& properties, SoftFloat mass) {
  const auto [x, y, z] = properties.inertia * RequirePositive(mass, "A body's mass");
  // A tiny mass can be finite while its inverse overflows, hence the second check.
  return {.inverseMass = RequirePositive(SoftFloat::One() / mass, "The inverse of a body's mass"),
          .inverseInertia = {InverseMoment(x), InverseMoment(y), InverseMoment(z)}};
}

}  // namespace Physics
