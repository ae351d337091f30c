#pragma once

#include "net/protocol/SpatialVector.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace Net {

struct Vector2 : SpatialVector<Vector2, 2, Host::Vector2> {
  static constexpr float kEqualSqrDistance = kEpsilon * kEpsilon;

  float x = 0;
  float y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x, float y) : x(x), y(y) {}
  constexpr Vector2(const Host::Vector2& v) : x(v.x), y(v.y) {}
  constexpr operator Host::Vector2() const { return {x, y}; }

  constexpr void Set(float newX, float newY) { *this = {newX, newY}; }

  using SpatialVector::Normalize;

  /// Of the second family: a very short vector stays as it is.
  [[nodiscard]] static Vector2 Normalize(Vector2 value) {
    Normalize(value, value);
    return value;
  }

  /// A quarter turn counter-clockwise.
  [[nodiscard]] static constexpr Vector2 Perpendicular(const Vector2& inDirection) {
    return {-inDirection.y, inDirection.x};
  }

  /// In degrees, negative when the turn is clockwise.
  [[nodiscard]] static float SignedAngle(const Vector2& from, const Vector2& to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
  }
};

void Describe(Reflect::TypeBuilder<Vector2>& type);

}  // namespace Net
