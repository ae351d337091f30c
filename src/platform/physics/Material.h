#pragma once

#include <cstdint>

#include "platform/physics/SoftFloat.h"

namespace Physics {

/// How the coefficients of two materials become one. Where the two differ, the mode listed later holds.
enum class CombineMode : std::uint8_t { GeometricMean, Minimum, Maximum, ArithmeticMean };

/// Where two materials differ, the response listed later holds.
enum class CollisionResponse : std::uint8_t { Collide, CollideAndRaiseEvents, None };

struct Material {
  SoftFloat friction = SoftFloat::Half();
  CombineMode frictionCombine = CombineMode::GeometricMean;
  /// The share of the closing speed that a bounce gives back.
  SoftFloat restitution;
  CombineMode restitutionCombine = CombineMode::GeometricMean;
  CollisionResponse response = CollisionResponse::Collide;
  /// For the game's own use.
  std::uint8_t customTags = 0;

  friend bool operator==(const Material&, const Material&) = default;
};

[[nodiscard]] SoftFloat CombinedFriction(const Material& a, const Material& b);
[[nodiscard]] SoftFloat CombinedRestitution(const Material& a, const Material& b);

[[nodiscard]] constexpr CollisionResponse CombinedResponse(const Material& a, const Material& b) {
  return a.response > b.response ? a.response : b.response;
}

}  // namespace Physics
