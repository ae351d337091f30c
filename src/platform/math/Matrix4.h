#pragma once

#include <array>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace Host {

/// Acts on column vectors, so `a * b` applies `b` first. The identity by default.
struct Matrix4 {
  /// Column by column, as a graphics driver takes them.
  std::array<float, 16> elements{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  /// Scales, then rotates, then translates.
  [[nodiscard]] static Matrix4 Compose(const Vector3& position, const Quaternion& rotation,
                                       const Vector3& scale = kOne);

  /// The projections look along +z and map the visible depth to -1..1.
  [[nodiscard]] static Matrix4 Perspective(float verticalDegrees, float aspect, float nearPlane, float farPlane);
  [[nodiscard]] static Matrix4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);

  [[nodiscard]] float At(int row, int column) const { return elements[column * 4 + row]; }

  /// Divides by w, so it serves projections too.
  [[nodiscard]] Vector3 TransformPoint(const Vector3& point) const;

  /// Leaves the translation out.
  [[nodiscard]] Vector3 TransformVector(const Vector3& vector) const;

  friend bool operator==(const Matrix4&, const Matrix4&) = default;
};

[[nodiscard]] Matrix4 operator*(const Matrix4& second, const Matrix4& first);
[[nodiscard]] Vector4 operator*(const Matrix4& matrix, const Vector4& vector);

/// Not finite when `matrix` is singular.
[[nodiscard]] Matrix4 Inverse(const Matrix4& matrix);

}  // namespace Host
