#pragma once

#include <array>

#include "net/protocol/Vector3.h"

namespace Net {

/// The step between a quaternion and its axes or Euler angles.
struct Matrix3x3 {
  static const Matrix3x3 identity;

  /// Column by column.
  std::array<float, 9> Data{};

  constexpr Matrix3x3() = default;
  constexpr Matrix3x3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8)
      : Data{m0, m1, m2, m3, m4, m5, m6, m7, m8} {}

  /// Only the combined index `column * 3 + row` is checked.
  [[nodiscard]] float Get(int row, int column) const;
  void Set(int row, int column, float value);

  void SetZero() { Data = {}; }
  void SetOrthoNormalBasis(const Vector3& inX, const Vector3& inY, const Vector3& inZ);
  [[nodiscard]] float GetDeterminant() const;

  /// False, with `m` the identity, when `view` is zero or parallel to `up`.
  static bool LookRotationToMatrix(const Vector3& view, const Vector3& up, Matrix3x3& m);
};

inline constexpr Matrix3x3 Matrix3x3::identity{1, 0, 0, 0, 1, 0, 0, 0, 1};

}  // namespace Net
