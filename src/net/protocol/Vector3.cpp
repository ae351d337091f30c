/*
 * Works out the cross products, projections, signed angles and orthonormal bases that need a third
 * component. `Project` underlies the plane forms, and both `OrthoNormalize` forms start with
 * `Straighten` and take a replacement axis when a vector has no direction left.
 */
#include "net/protocol/Vector3.h"

#include <cmath>

namespace Net {
namespace {

float InverseLength(double a, double b) { return 1 / static_cast<float>(std::sqrt(a * a + b * b)); }

Vector3 NormalizedOr(const Vector3& vector, const Vector3& fallback) {
  const float length = vector.magnitude();
  return length > Vector3::epsilon ? vector / length : fallback;
}

/// Normalises `normal` and takes its share out of `tangent`.
void Straighten(Vector3& normal, Vector3& tangent) {
  normal = NormalizedOr(normal, Vector3::right());
  tangent -= Vector3::Dot(normal, tangent) * normal;
}

}  // namespace

Vector3 Vector3::Cross(const Vector3& lhs, const Vector3& rhs) { return Host::Cross(lhs, rhs); }

void Vector3::Cross(const Vector3& a, const Vector3& b, Vector3& result) {
  const auto minor = [&](int i, int j) { return static_cast<float>(double{a[i]} * b[j] - double{a[j]} * b[i]); };
  result = {minor(1, 2), minor(2, 0), minor(0, 1)};
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
  // The squared length is tested, so a normal shorter than about 0.0032 gives zero rather than a
  // division by almost nothing.
  if (onNormal.sqrMagnitude() < epsilon) return zero();
  Vector3 result;
  Project(vector, onNormal, result);
  return result;
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
  // A normal that is too short projects to zero, which leaves `vector` unchanged.
  return vector - Project(vector, planeNormal);
}

Vector3 Vector3::Exclude(const Vector3& excludeThis, const Vector3& fromThat) {
  return ProjectOnPlane(fromThat, excludeThis);
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

float Vector3::AngleBetween(const Vector3& from, const Vector3& to) {
  return Mathf::Acos(Mathf::Clamp(Dot(from.normalized(), to.normalized()), -1.0f, 1.0f));
}

Vector3 Vector3::orthoNormalVectorFast(const Vector3& n) {
  // For a unit `n`, the pair chosen here or below has squares that sum to at least one half, so
  // the root divided by is not near zero. (0, 0, 1) takes this branch and gives (0, -1, 0).
  if (Mathf::Abs(n.z) > k1OverSqrt2) {
    const float k = InverseLength(n.y, n.z);
    return {0, -n.z * k, n.y * k};
  }
  const float k = InverseLength(n.x, n.y);
  return {-n.y * k, n.x * k, 0};
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
  Straighten(normal, tangent);
  const float length = tangent.magnitude();
  tangent = length < epsilon ? orthoNormalVectorFast(normal) : tangent / length;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
  Straighten(normal, tangent);
  tangent = NormalizedOr(tangent, orthoNormalVectorFast(normal));
  // Both shares can be removed in one step only because `normal` and `tangent` are by now unit
  // length and perpendicular.
  binormal -= Dot(normal, binormal) * normal + Dot(tangent, binormal) * tangent;
  binormal = NormalizedOr(binormal, Cross(normal, tangent));
}

}  // namespace Net
