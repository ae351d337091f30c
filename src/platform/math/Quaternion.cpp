/*
 * Builds rotations from angles, axes and directions, combines them and applies them to points.
 * `FromEuler` multiplies three axis rotations, and `ToEuler` recovers the angles from where the
 * rotated axes point. Applying and inverting assume unit length, which `Normalized` restores.
 */
#include "platform/math/Quaternion.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Host {
namespace {

/// Beyond this sine of the pitch, yaw and roll turn about one axis and cannot be told apart.
constexpr float kGimbalLockSine = 0.999999f;

// Maps the range of `atan2` to 0..360: -90 becomes 270. Tiny negative angles from rounding become
// 0 instead of almost 360.
float ToPositiveDegrees(float radians) {
  const float degrees = radians * kDegreesPerRadian;
  if (degrees >= 0) return degrees;
  return degrees > -1e-3f ? 0 : degrees + 360;
}

glm::vec3 ToGlm(const Vector3& v) { return {v.x, v.y, v.z}; }

}  // namespace

Quaternion Quaternion::FromEuler(const Vector3& degrees) {
  // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
  return FromAxisAngle(kUp, degrees.y) * FromAxisAngle(kRight, degrees.x) * FromAxisAngle(kForward, degrees.z);
}

Quaternion Quaternion::FromAxisAngle(const Vector3& axis, float degrees) {
  // A quaternion holds half the angle: 90 degrees about y gives a y and a w of about 0.707.
  const float half = degrees * kRadiansPerDegree / 2;
  const Vector3 part = Normalized(axis) * std::sin(half);
  return {part.x, part.y, part.z, std::cos(half)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 z = Normalized(forward);
  if (z == Vector3{}) return {};
  Vector3 x = Normalized(Cross(up, z));
  // `up` along the view direction leaves no sideways axis. The right axis, less its part along z,
  // replaces it, unless z nearly is that axis.
  if (x == Vector3{}) x = std::abs(z.x) < 0.9f ? Normalized(kRight - z * z.x) : Normalized(Cross(kUp, z));
  const glm::quat q = glm::quat_cast(glm::mat3(ToGlm(x), ToGlm(Cross(z, x)), ToGlm(z)));
  return {q.x, q.y, q.z, q.w};
}

Vector3 Quaternion::ToEuler() const {
  const Quaternion unit = Normalized(*this);
  const Vector3 right = unit * kRight;
  const Vector3 up = unit * kUp;
  const Vector3 forward = unit * kForward;
  // A forward y of 0.5 means -30 degrees, returned as 330: looking up is a negative pitch.
  const float pitch = ToPositiveDegrees(std::atan2(-forward.y, std::hypot(forward.x, forward.z)));
  // The whole turn is given to the yaw, read from the right axis, and the roll is set to 0.
  if (std::abs(forward.y) > kGimbalLockSine) return {pitch, ToPositiveDegrees(std::atan2(-right.z, right.x)), 0};
  return {pitch, ToPositiveDegrees(std::atan2(forward.x, forward.z)), ToPositiveDegrees(std::atan2(right.y, up.y))};
}

Quaternion operator*(const Quaternion& second, const Quaternion& first) {
  const Vector3 a{second.x, second.y, second.z};
  const Vector3 b{first.x, first.y, first.z};
  const Vector3 part = a * first.w + b * second.w + Cross(a, b);
  return {part.x, part.y, part.z, second.w * first.w - Dot(a, b)};
}

Vector3 operator*(const Quaternion& rotation, const Vector3& point) {
  const Vector3 axis{rotation.x, rotation.y, rotation.z};
  // Equals the product of rotation, point and inverse, with less work, for a unit rotation. A half
  // turn about y takes (1, 0, 0) by a twist of (0, 0, -2) to (-1, 0, 0).
  const Vector3 twist = Cross(axis, point) * 2;
  return point + twist * rotation.w + Cross(axis, twist);
}

// Negating the vector part gives the inverse only at unit length.
Quaternion Inverse(const Quaternion& rotation) { return {-rotation.x, -rotation.y, -rotation.z, rotation.w}; }

Quaternion Normalized(const Quaternion& rotation) {
  const Vector4 unit = Normalized(Vector4{rotation.x, rotation.y, rotation.z, rotation.w});
  // A quaternion without a direction becomes the identity, so that it still is a rotation.
  return unit == Vector4{} ? Quaternion{} : Quaternion{unit.x, unit.y, unit.z, unit.w};
}

}  // namespace Host
