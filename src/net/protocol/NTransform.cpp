/*
 * Converts between positions, rotations and 4x4 matrices, and moves and turns an NTransform. The
 * matrix is its single state: Self operations multiply it on the right, while world operations
 * read position and rotation back and rebuild it.
 */
#include "net/protocol/NTransform.h"

#include <cmath>

namespace Net::Matrix4Utils {

Matrix4x4 GetPosition(const Vector3& position) { return Matrix4x4::Translate(position); }

Matrix4x4 GetPosition(const Matrix4x4&, const Vector3& position) { return GetPosition(position); }

Vector3 GetPosition(const Matrix4x4& matrix) {
  const auto orZero = [](float value) { return std::isnan(value) ? 0 : value; };
  return {orZero(matrix.m03), orZero(matrix.m13), orZero(matrix.m23)};
}

Quaternion GetRotation(const Matrix4x4& matrix) {
  const Quaternion q = Quaternion::CreateFromRotationMatrix(matrix);
  // One NaN component makes the squared length NaN, so a single test covers all four.
  if (std::isnan(q.LengthSquared())) return Quaternion::zero;
  // q and -q are the same rotation; choosing w >= 0 gives one form.
  return q.w < 0 ? -q : q;
}

Vector3 GetScale(const Matrix4x4& matrix) {
  return {matrix.right().magnitude(), matrix.up().magnitude(), matrix.back().magnitude()};
}

}  // namespace Net::Matrix4Utils

namespace Net {

// The rotation applies first, so the fourth column stays exactly the position.
NTransform::NTransform(const Vector3& position, const Quaternion& rotation)
    : matrix(Matrix4Utils::GetPosition(position) * Matrix4x4::Rotate(rotation)) {}

void NTransform::Translate(const Vector3& translation, Host::Space relativeTo) {
  if (relativeTo == Host::Space::Self) {
    // Moves along the transform's own axes: after a half turn about y, (0, 0, 1) moves it by (0,
    // 0, -1).
    matrix = matrix * Matrix4x4::Translate(translation);
  } else {
    SetPosition(position() + translation);
  }
}

void NTransform::Rotate(const Vector3& eulers, Host::Space relativeTo) {
  const Quaternion turn = Quaternion::Euler(eulers);
  if (relativeTo == Host::Space::Self) {
    matrix = matrix * Matrix4x4::Rotate(turn);
  } else {
    const Quaternion current = rotation();
    // For a unit quaternion this reduces to turn * current, a turn about the world axes;
    // SetRotation keeps the position.
    SetRotation(current * (Quaternion::Inverse(current) * turn * current));
  }
}

}  // namespace Net
