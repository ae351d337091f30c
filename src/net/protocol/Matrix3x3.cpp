/*
 * Builds and reads 3x3 matrices stored column by column. `LookRotationToMatrix` derives three
 * perpendicular unit axes from a view direction and an up hint, and stores them as the columns.
 */
#include "net/protocol/Matrix3x3.h"

#include <cstdint>

namespace Net {
namespace {

std::size_t IndexOf(int row, int column) {
  // The sum is made in 64 bits so that extreme arguments cannot overflow before the range check.
  const std::int64_t index = std::int64_t{column} * 3 + row;
  if (index < 0 || index > 8) throw IndexOutOfRangeError();
  return static_cast<std::size_t>(index);
}

bool TryNormalize(Vector3& vector) {
  const float length = vector.Length();
  if (length < Mathf::Epsilon) return false;
  vector /= length;
  return true;
}

}  // namespace

float Matrix3x3::Get(int row, int column) const { return Data[IndexOf(row, column)]; }

void Matrix3x3::Set(int row, int column, float value) { Data[IndexOf(row, column)] = value; }

void Matrix3x3::SetOrthoNormalBasis(const Vector3& inX, const Vector3& inY, const Vector3& inZ) {
  Data = {inX.x, inX.y, inX.z, inY.x, inY.y, inY.z, inZ.x, inZ.y, inZ.z};
}

float Matrix3x3::GetDeterminant() const {
  const auto [m00, m10, m20, m01, m11, m21, m02, m12, m22] = Data;
  return m01 * m12 * m20 + m00 * m11 * m22 + m02 * m10 * m21 - m02 * m11 * m20 - m01 * m10 * m22 - m00 * m12 * m21;
}

bool Matrix3x3::LookRotationToMatrix(const Vector3& view, const Vector3& up, Matrix3x3& m) {
  // Set first, so that each early return leaves the identity.
  m = identity;
  Vector3 z = view;
  if (!TryNormalize(z)) return false;
  // Perpendicular to both; its length vanishes when `up` is parallel to the view.
  Vector3 x = Vector3::Cross(up, z);
  if (!TryNormalize(x)) return false;
  const Vector3 y = Vector3::Cross(z, x);
  // Two perpendicular unit vectors give a unit product. The comparison also fails for NaN, which
  // `TryNormalize` lets through.
  if (!Mathf::CompareApproximate(y.Length(), 1.0f)) return false;
  m.SetOrthoNormalBasis(x, y, z);
  return true;
}

}  // namespace Net
