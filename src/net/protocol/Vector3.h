#pragma once

#include "net/protocol/SpatialVector.h"
#include "net/protocol/Vector2.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace Net {

struct Vector3 : SpatialVector<Vector3, 3, Host::Vector3> {
  /// Wide on purpose: the match ignores a moving direction that is `==` zero, so this is the stick's dead zone.
  static constexpr float kEqualSqrDistance = 0.03f;
  static constexpr float k1OverSqrt2 = 0.7071068f;
  static constexpr float epsilon = 1e-5f;

  static const Vector3 forwardVector;
  static const Vector3 backVector;

  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x, float y, float z = 0) : x(x), y(y), z(z) {}
  constexpr explicit Vector3(float value) : x(value), y(value), z(value) {}
  constexpr Vector3(const Vector2& value, float z = 0) : x(value.x), y(value.y), z(z) {}
  constexpr Vector3(const Host::Vector3& v) : x(v.x), y(v.y), z(v.z) {}
  constexpr operator Vector2() const { return {x, y}; }
  constexpr operator Host::Vector3() const { return {x, y, z}; }

  [[nodiscard]] static Vector3 forward() { return forwardVector; }
  [[nodiscard]] static Vector3 back() { return backVector; }
  [[nodiscard]] static constexpr Vector3 fwd() { return {0, 0, 1}; }

  constexpr void Set(float newX, float newY, float newZ) { *this = {newX, newY, newZ}; }

  using SpatialVector::Normalize;
  using SpatialVector::Project;

  [[nodiscard]] static Vector3 Normalize(const Vector3& value) { return value.normalized(); }
  [[nodiscard]] static float magnitudeStatic(const Vector3& inV) { return inV.magnitude(); }

  [[nodiscard]] static Vector3 Cross(const Vector3& lhs, const Vector3& rhs);
  static void Cross(const Vector3& a, const Vector3& b, Vector3& result);

  /// Zero when `onNormal` is too short to have a direction.
  [[nodiscard]] static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
  [[nodiscard]] static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
  [[nodiscard]] static Vector3 Exclude(const Vector3& excludeThis, const Vector3& fromThat);

  /// In degrees.
  [[nodiscard]] static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

  /// In radians.
  [[nodiscard]] static float AngleBetween(const Vector3& from, const Vector3& to);

  /// Some unit vector perpendicular to the unit vector `n`.
  [[nodiscard]] static Vector3 orthoNormalVectorFast(const Vector3& n);

  /// Makes the vectors unit length and perpendicular, each giving way to those before it.
  static void OrthoNormalize(Vector3& normal, Vector3& tangent);
  static void OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal);
};

inline constexpr Vector3 Vector3::forwardVector{0, 0, 1};
inline constexpr Vector3 Vector3::backVector{0, 0, -1};

void Describe(Reflect::TypeBuilder<Vector3>& type);

}  // namespace Net
