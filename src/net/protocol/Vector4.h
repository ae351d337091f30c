/*
 * Defines the four-component vector, which takes its arithmetic from `VectorBase` and converts
 * implicitly to and from the smaller vectors and the engine's own.
 */
#pragma once

#include "net/protocol/Vector2.h"
#include "net/protocol/Vector3.h"
#include "net/protocol/VectorBase.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace Net {

struct Vector4 : VectorBase<Vector4, 4, Host::Vector4> {
  static constexpr float kEqualSqrDistance = kEpsilon * kEpsilon;

  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x, float y, float z = 0, float w = 0) : x(x), y(y), z(z), w(w) {}
  constexpr Vector4(const Vector2& v) : x(v.x), y(v.y) {}
  // `w` keeps its default of 0, so a position does not gain a homogeneous 1 on the way.
  constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
  constexpr Vector4(const Host::Vector4& v) : x(v.x), y(v.y), z(v.z), w(v.w) {}
  // Narrowing is implicit too, and drops the trailing components.
  constexpr operator Vector2() const { return {x, y}; }
  constexpr operator Vector3() const { return {x, y, z}; }
  constexpr operator Host::Vector4() const { return {x, y, z, w}; }

  constexpr void Set(float newX, float newY, float newZ, float newW) { *this = {newX, newY, newZ, newW}; }

  using VectorBase::Normalize;
  using VectorBase::Project;

  // A very short vector becomes zero here; the inherited form that writes a `result` leaves it as
  // it is.
  [[nodiscard]] static Vector4 Normalize(const Vector4& a) { return a.normalized(); }

  /// NaN when `b` is zero.
  [[nodiscard]] static constexpr Vector4 Project(const Vector4& a, const Vector4& b) {
    Vector4 result;
    Project(a, b, result);
    return result;
  }
};

void Describe(Reflect::TypeBuilder<Vector4>& type);

}  // namespace Net
