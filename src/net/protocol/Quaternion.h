#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/protocol/Vector3.h"
#include "platform/math/Quaternion.h"
#include "platform/reflect/Describe.h"

namespace Net {

struct Matrix3x3;
struct Matrix4x4;

/// A rotation. Nothing keeps it normalised, and a default one is all zeros, not `identity`.
struct Quaternion {
  static constexpr float kEpsilon = 1e-6f;
  static const Quaternion identityQuaternion;
  static const Quaternion zero;

  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  Quaternion(float angle, const Vector3& axis) : Quaternion(CreateFromAxisAngle(axis, angle)) {}
  Quaternion(float yaw, float pitch, float roll) : Quaternion(CreateFromYawPitchRoll(yaw, pitch, roll)) {}
  Quaternion(const Vector3& xaxis, const Vector3& yaxis, const Vector3& zaxis);

  constexpr Quaternion(const Host::Quaternion& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
  constexpr operator Host::Quaternion() const { return ToHost(); }
  [[nodiscard]] static constexpr Quaternion FromHost(const Host::Quaternion& q) { return q; }
  [[nodiscard]] constexpr Host::Quaternion ToHost() const { return {x, y, z, w}; }

  [[nodiscard]] static Quaternion identity() { return identityQuaternion; }

  constexpr void Set(float newX, float newY, float newZ, float newW) { *this = {newX, newY, newZ, newW}; }
  float& operator[](int index);
  float operator[](int index) const;

  // ---- Equality and text ----

  /// Exact between two of these, but by `IsEqualUsingDot` against the engine's quaternion.
  friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
  friend bool operator==(const Quaternion& a, const Host::Quaternion& b) { return IsEqualUsingDot(Dot(a, b)); }

  [[nodiscard]] static constexpr bool IsEqualUsingDot(float dot) { return dot > 1 - kEpsilon; }
  [[nodiscard]] bool Equals(const Quaternion& other) const;
  [[nodiscard]] std::int32_t GetHashCode() const;
  [[nodiscard]] std::string ToString(std::string_view format = "F1") const;

  // ---- Making rotations; `Euler` takes degrees and the others radians ----

  /// Turns about z first, then x, then y.
  [[nodiscard]] static Quaternion Euler(const Vector3& euler);
  [[nodiscard]] static Quaternion Euler(float x, float y, float z) { return Euler({x, y, z}); }
  /// Roll is about z, pitch about x and yaw about y, in that order.
  [[nodiscard]] static Quaternion CreateFromYawPitchRoll(float yaw, float pitch, float roll);
  /// `axis` is taken as it is, so it should have unit length.
  [[nodiscard]] static Quaternion CreateFromAxisAngle(const Vector3& axis, float angle);
  /// Does not normalise, unlike `MatrixToQuaternion`.
  [[nodiscard]] static Quaternion CreateFromRotationMatrix(const Matrix4x4& m);
  [[nodiscard]] static Quaternion MatrixToQuaternion(const Matrix3x3& m);
  [[nodiscard]] static Quaternion FromToRotation(const Vector3& a, const Vector3& b);
  /// `identity` where `LookRotationToQuaternion` gives false: `view` is zero or parallel to `up`.
  [[nodiscard]] static Quaternion LookRotation(const Vector3& view, const Vector3& up);
  static bool LookRotationToQuaternion(const Vector3& view, const Vector3& up, Quaternion& q);

  // ---- Taking them apart; Euler angles are in radians, from 0 to a full turn ----

  [[nodiscard]] static Matrix3x3 QuaternionToMatrix(const Quaternion& q);
  [[nodiscard]] static Vector3 MatrixToEuler(const Matrix3x3& m);
  [[nodiscard]] static Vector3 QuaternionToEuler(const Quaternion& q);
  [[nodiscard]] static Vector3 MakePositive(const Vector3& radians);
  [[nodiscard]] static Vector3 Internal_MakePositive(const Vector3& degrees);

  // ---- Arithmetic ----

  /// Applies `rhs` first.
  friend Quaternion operator*(const Quaternion& lhs, const Quaternion& rhs);
  friend Vector3 operator*(const Quaternion& rotation, const Vector3& point) { return Rotate(rotation, point); }
  friend Quaternion operator-(const Quaternion& a, const Quaternion& b) { return Sub(a, b); }
  friend Quaternion operator-(const Quaternion& q) { return Negate(q); }

  [[nodiscard]] float LengthSquared() const;
  [[nodiscard]] float Length() const;
  [[nodiscard]] Quaternion normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }
  void Conjugate() { *this = Conjugate(*this); }

  /// As `*`, with the sums in double precision.
  [[nodiscard]] static Quaternion Multiply(const Quaternion& q1, const Quaternion& q2);
  [[nodiscard]] static Vector3 Rotate(const Quaternion& rotation, const Vector3& vector);
  [[nodiscard]] static Quaternion Sub(const Quaternion& a, const Quaternion& b);
  [[nodiscard]] static Quaternion Negate(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }
  [[nodiscard]] static Quaternion Conjugate(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
  /// Not finite for `zero`.
  [[nodiscard]] static Quaternion Inverse(const Quaternion& q);
  /// `identity` for a quaternion that is too short to scale.
  [[nodiscard]] static Quaternion Normalize(const Quaternion& q);
  [[nodiscard]] static float Dot(const Quaternion& a, const Quaternion& b);
  /// In degrees.
  [[nodiscard]] static float Angle(const Quaternion& a, const Quaternion& b);
  /// Both take the shorter way round, and neither clamps `t`.
  [[nodiscard]] static Quaternion Lerp(const Quaternion& q1, const Quaternion& q2, float t);
  [[nodiscard]] static Quaternion Slerp(const Quaternion& q1, const Quaternion& q2, float t);

  // ---- Forms that write a result ----

  /// These two work in double precision and have no special case for zero or for nearly equal rotations.
  static void Normalize(const Quaternion& q, Quaternion& result);
  static void Angle(const Quaternion& a, const Quaternion& b, float& result);

  static void CreateFromYawPitchRoll(float yaw, float pitch, float roll, Quaternion& result) {
    result = CreateFromYawPitchRoll(yaw, pitch, roll);
  }
  static void CreateFromAxisAngle(const Vector3& axis, float angle, Quaternion& result) { result = {angle, axis}; }
  static void CreateFromRotationMatrix(const Matrix4x4& m, Quaternion& result) { result = CreateFromRotationMatrix(m); }
  static void Multiply(const Quaternion& q1, const Quaternion& q2, Quaternion& result) { result = Multiply(q1, q2); }
  static void Rotate(const Quaternion& rotation, const Vector3& vector, Vector3& result) { result = rotation * vector; }
  static void Sub(const Quaternion& a, const Quaternion& b, Quaternion& result) { result = a - b; }
  static void Negate(const Quaternion& q, Quaternion& result) { result = -q; }
  static void Conjugate(const Quaternion& q, Quaternion& result) { result = Conjugate(q); }
  static void Inverse(const Quaternion& q, Quaternion& result) { result = Inverse(q); }
  static void Dot(const Quaternion& a, const Quaternion& b, float& result) { result = Dot(a, b); }
  static void Lerp(const Quaternion& a, const Quaternion& b, float t, Quaternion& result) { result = Lerp(a, b, t); }
  static void Slerp(const Quaternion& a, const Quaternion& b, float t, Quaternion& result) { result = Slerp(a, b, t); }
};

inline constexpr Quaternion Quaternion::identityQuaternion{0, 0, 0, 1};
inline constexpr Quaternion Quaternion::zero{0, 0, 0, 0};

void Describe(Reflect::TypeBuilder<Quaternion>& type);

}  // namespace Net
