/*
 * Merges the friction and restitution of two materials, with the same result whichever comes
 * first.
 */
#include "platform/physics/Material.h"

#include <algorithm>

namespace Physics {
namespace {

SoftFloat Combine(CombineMode mode, SoftFloat a, SoftFloat b) {
  if (a == b) return a;
  if (mode == CombineMode::Minimum) return Min(a, b);
  if (mode == CombineMode::Maximum) return Max(a, b);
  // For 0.25 and 1 the geometric mean is 0.5 and the arithmetic mean 0.625.
  return mode == CombineMode::GeometricMean ? Sqrt(a * b) : (a + b) * SoftFloat::Half();
}

}  // namespace

SoftFloat CombinedFriction(const Material& a, const Material& b) {
  // `std::max` compares the modes by their order in the enum.
  return Combine(std::max(a.frictionCombine, b.frictionCombine), a.friction, b.friction);
}

SoftFloat CombinedRestitution(const Material& a, const Material& b) {
  return Combine(std::max(a.restitutionCombine, b.restitutionCombine), a.restitution, b.restitution);
}

}  // namespace Physics
