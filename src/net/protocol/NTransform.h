#pragma once

#include "net/protocol/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Space.h"

namespace Net::Matrix4Utils {

/// The matrix that translates to `position`.
[[nodiscard]] Matrix4x4 GetPosition(const Vector3& position);
[[nodiscard]] Matrix4x4 GetPosition(const Matrix4x4& unused, const Vector3& position);

/// A coordinate that is NaN reads as 0.
[[nodiscard]] Vector3 GetPosition(const Matrix4x4& matrix);

/// Its w is never negative. The zero quaternion when the matrix holds NaN.
[[nodiscard]] Quaternion GetRotation(const Matrix4x4& matrix);

/// The lengths of the first three columns.
[[nodiscard]] Vector3 GetScale(const Matrix4x4& matrix);

}  // namespace Net::Matrix4Utils

namespace Net {

/// A transform for code that has no scene, such as a server's. Angles are in degrees.
class NTransform {
 public:
  /// A translation times a rotation, never scaled. Everything else is derived from it.
  Matrix4x4 matrix = Matrix4x4::identity();

  NTransform() = default;
  NTransform(const Vector3& position, const Quaternion& rotation);

  [[nodiscard]] Vector3 position() const { return Matrix4Utils::GetPosition(matrix); }
  [[nodiscard]] Quaternion rotation() const { return Matrix4Utils::GetRotation(matrix); }
  [[nodiscard]] Host::Quaternion localRotation() const { return rotation(); }
  [[nodiscard]] Host::Vector3 localScale() const { return Matrix4Utils::GetScale(matrix); }
  [[nodiscard]] Vector3 right() const { return rotation() * Vector3::right(); }
  [[nodiscard]] Vector3 up() const { return rotation() * Vector3::up(); }
  [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::forward(); }

  void SetPosition(const Vector3& value) { *this = {value, rotation()}; }
  void SetRotation(const Quaternion& value) { *this = {position(), value}; }
  void SetLocalRotation(const Host::Quaternion& value) { SetRotation(value); }
  /// Does nothing: see `matrix`.
  void SetLocalScale(const Host::Vector3&) {}
  void SetRight(const Vector3& value) { SetRotation(Quaternion::FromToRotation(Vector3::right(), value)); }
  void SetUp(const Vector3& value) { SetRotation(Quaternion::FromToRotation(Vector3::up(), value)); }
  void SetForward(const Vector3& value) { SetRotation(Quaternion::LookRotation(value, Vector3::up())); }

  void Translate(const Vector3& translation, Host::Space relativeTo = Host::Space::Self);
  void Translate(float x, float y, float z) { Translate({x, y, z}); }

  void Rotate(const Vector3& eulers, Host::Space relativeTo = Host::Space::Self);
  void Rotate(float xAngle, float yAngle, float zAngle, Host::Space relativeTo = Host::Space::Self) {
    Rotate({xAngle, yAngle, zAngle}, relativeTo);
  }

  void LookAt(const Vector3& target) { SetForward((target - position()).normalized()); }
};

}  // namespace Net
