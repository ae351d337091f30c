#pragma once

#include "platform/math/Vector.h"

namespace Host {

/// A rotation; none by default. Euler angles are in degrees and turn about z first, then x, then y.
struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  [[nodiscard]] static Quaternion FromEuler(const Vector3& degrees);
  [[nodiscard]] static Quaternion FromAxisAngle(const Vector3& axis, float degrees);

  /// Turns +z onto `forward` and keeps +y as near to `up` as it can. No rotation when `forward` is zero.
  [[nodiscard]] static Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);

  /// Pitch, yaw and roll, each from 0 up to 360.
  [[nodiscard]] Vector3 ToEuler() const;

  /// The angles that it already has change nothing, so a reader that meets them after the components keeps those exact.
  void SetEulerAngles(const Vector3& degrees) {
    if (degrees != ToEuler()) *this = FromEuler(degrees);
  }

  friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
};

/// `second` is applied after `first`.
[[nodiscard]] Quaternion operator*(const Quaternion& second, const Quaternion& first);
[[nodiscard]] Vector3 operator*(const Quaternion& rotation, const Vector3& point);

/// Of a unit quaternion.
[[nodiscard]] Quaternion Inverse(const Quaternion& rotation);

/// No rotation for a quaternion that is too short to scale.
[[nodiscard]] Quaternion Normalized(const Quaternion& rotation);

void Describe(Reflect::TypeBuilder<Quaternion>& type);

}  // namespace Host
