/*
 * Multiplies, inverts and normalizes quaternions and turns vectors by them, with a fixed order of
 * soft-float operations, since another order could round to other bits.
 */
#include "platform/physics/SoftQuaternion.h"

namespace {

SoftFloat LengthSquared(const SoftQuaternion& q) { return LengthSquared(q.Xyz()) + q.w * q.w; }

}  // namespace

SoftQuaternion operator*(const SoftQuaternion& a, const SoftQuaternion& b) {
  const SoftVector3 v = (b.Xyz() * a.w + a.Xyz() * b.w) + Cross(a.Xyz(), b.Xyz());
  return {v.x, v.y, v.z, a.w * b.w - Dot(a.Xyz(), b.Xyz())};
}

// Dividing the conjugate by the squared length makes this hold for any non-zero length;
// `Conjugate` suffices at unit length.
SoftQuaternion Inverse(const SoftQuaternion& q) {
  const SoftFloat norm = LengthSquared(q);
  return {-q.x / norm, -q.y / norm, -q.z / norm, q.w / norm};
}

SoftQuaternion Normalize(const SoftQuaternion& q) {
  const SoftFloat scale = SoftFloat::One() / Sqrt(LengthSquared(q));
  return {q.x * scale, q.y * scale, q.z * scale, q.w * scale};
}

SoftVector3 Rotate(const SoftQuaternion& q, const SoftVector3& v) {
  constexpr SoftFloat kTwo(2.0F);
  // Two cross products replace the full product of q, v and q's conjugate.
  const SoftVector3 t = Cross(q.Xyz(), v) * kTwo;
  return (v + t * q.w) + Cross(q.Xyz(), t);
}
