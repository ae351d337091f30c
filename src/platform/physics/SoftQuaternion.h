#pragma once

#include "platform/physics/SoftVector3.h"

/// A rotation; the identity unless told otherwise.
struct SoftQuaternion {
  SoftFloat x;
  SoftFloat y;
  SoftFloat z;
  SoftFloat w = SoftFloat::One();

  [[nodiscard]] static constexpr SoftQuaternion Identity() { return {}; }

  /// These copy the bits, from and to any quaternion that has the floats x, y, z and w.
  [[nodiscard]] static constexpr SoftQuaternion FromFloats(float x, float y, float z, float w) {
    return {SoftFloat(x), SoftFloat(y), SoftFloat(z), SoftFloat(w)};
  }
  [[nodiscard]] static constexpr SoftQuaternion From(const auto& q) { return FromFloats(q.x, q.y, q.z, q.w); }
  template <class Quaternion>
  [[nodiscard]] constexpr Quaternion To() const {
    return {x.ToFloat(), y.ToFloat(), z.ToFloat(), w.ToFloat()};
  }

  [[nodiscard]] constexpr SoftVector3 Xyz() const { return {x, y, z}; }
  [[nodiscard]] constexpr bool IsFinite() const { return Xyz().IsFinite() && w.IsFinite(); }

  friend constexpr bool operator==(const SoftQuaternion&, const SoftQuaternion&) = default;
};

/// The rotation `b` followed by the rotation `a`.
[[nodiscard]] SoftQuaternion operator*(const SoftQuaternion& a, const SoftQuaternion& b);

[[nodiscard]] constexpr SoftQuaternion Conjugate(const SoftQuaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
[[nodiscard]] SoftQuaternion Inverse(const SoftQuaternion& q);
[[nodiscard]] SoftQuaternion Normalize(const SoftQuaternion& q);

/// `q` has unit length.
[[nodiscard]] SoftVector3 Rotate(const SoftQuaternion& q, const SoftVector3& v);
