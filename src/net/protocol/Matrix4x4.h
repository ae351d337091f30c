/*
 * Holds a 4x4 float transform and the operations that make, combine, apply and take apart such
 * matrices. Elements are public fields in column order, reachable also by index or by row and
 * column. Factories return new matrices, which are chained with `*` from right to left and then
 * applied to points, directions or four-component vectors. Static functions that take a `result`
 * wrap the ones that return a value. Nearly all the work is done out of line; the inline members
 * here mostly forward or pick columns.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/protocol/Quaternion.h"
#include "net/protocol/Vector3.h"
#include "net/protocol/Vector4.h"

namespace Net {

/// Acts on column vectors: `mRC` is row R and column C, the translation is column 3, and `a * b` applies `b` first.
/// A default one is all zeros. Angles are in radians.
struct Matrix4x4 {
  // Only declared here, as a constexpr object of this type needs the complete type; the
  // definitions follow the struct.
  static const Matrix4x4 zeroMatrix;
  static const Matrix4x4 identityMatrix;

  // Each line is one column, in the order that the element index counts.
  float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
  float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
  float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
  float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

  // clang-format off
  constexpr Matrix4x4() = default;
  // Takes its arguments row by row, as a matrix is written on paper, though the fields are stored
  // by column. The constructor from four vectors takes columns instead.
  constexpr Matrix4x4(float m00, float m01, float m02, float m03,
                      float m10, float m11, float m12, float m13,
                      float m20, float m21, float m22, float m23,
                      float m30, float m31, float m32, float m33)
      : m00(m00), m10(m10), m20(m20), m30(m30),
        m01(m01), m11(m11), m21(m21), m31(m31),
        m02(m02), m12(m12), m22(m22), m32(m32),
        m03(m03), m13(m13), m23(m23), m33(m33) {}
  // clang-format on
  Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3);

  // Returns a copy, so changing it leaves the shared constant alone.
  [[nodiscard]] static Matrix4x4 zero() { return zeroMatrix; }
  [[nodiscard]] static Matrix4x4 identity() { return identityMatrix; }

  // ---- Elements; the index of one is `row + column * 4`, and only that sum is checked ----

  float& operator[](int index);
  float operator[](int index) const;
  // The reference points into this matrix and lives no longer than it. Row 5 of column 0 is index
  // 5, and so `m11`.
  float& operator()(int row, int column);
  float operator()(int row, int column) const;

  [[nodiscard]] Vector4 GetColumn(int index) const;
  // Unlike the element operators, this and `SetRow` reject a row outside 0 to 3 even where the
  // combined index would be valid.
  [[nodiscard]] Vector4 GetRow(int index) const;
  // Writes all four elements, whereas the axis setters below keep the fourth.
  void SetColumn(int index, const Vector4& column);
  void SetRow(int index, const Vector4& row);

  /// The first three columns. As in a view matrix, `forward` is the negated third.
  [[nodiscard]] Vector3 right() const { return {m00, m10, m20}; }
  [[nodiscard]] Vector3 up() const { return {m01, m11, m21}; }
  // The stored third column; arithmetic on columns uses this one, not `forward`.
  [[nodiscard]] Vector3 back() const { return {m02, m12, m22}; }
  [[nodiscard]] Vector3 left() const { return -right(); }
  [[nodiscard]] Vector3 down() const { return -up(); }
  [[nodiscard]] Vector3 forward() const { return -back(); }
  // The axis setters do not normalise and do not adjust the other axes, so keeping them
  // perpendicular is up to the caller.
  void SetRight(const Vector3& value) { SetAxis(0, value); }
  void SetUp(const Vector3& value) { SetAxis(1, value); }
  void SetBack(const Vector3& value) { SetAxis(2, value); }
  // Stores the opposite vector, so that `left()` then returns `value`.
  void SetLeft(const Vector3& value) { SetRight(-value); }
  void SetDown(const Vector3& value) { SetUp(-value); }
  // Setting (0, 0, -1) stores (0, 0, 1) in the third column.
  void SetForward(const Vector3& value) { SetBack(-value); }

  // ---- Equality and text ----

  /// Column by column, with the tolerance of `Vector4`.
  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
  // Uses the tolerant `==`, so a matrix with small rounding errors can still count as the
  // identity.
  [[nodiscard]] bool isIdentity() const { return *this == identityMatrix; }
  [[nodiscard]] bool Equals(const Matrix4x4& other) const;
  // Mixes the four column hashes with different shifts, so the order of the columns matters.
  [[nodiscard]] std::int32_t GetHashCode() const;
  // One line of text for each row. The format is applied to each element, by default with five
  // decimals.
  [[nodiscard]] std::string ToString(std::string_view format = "F5") const;

  // ---- Making matrices ----

  [[nodiscard]] static Matrix4x4 Scale(const Vector3& v);
  [[nodiscard]] static Matrix4x4 Translate(const Vector3& v);
  // Expects a unit quaternion; another length also distorts the result.
  [[nodiscard]] static Matrix4x4 Rotate(const Quaternion& q);
  // Scale acts first and translation last, so the position is neither scaled nor turned.
  [[nodiscard]] static Matrix4x4 TRS(const Vector3& pos, const Quaternion& q, const Vector3& s);
  [[nodiscard]] static Matrix4x4 CreateScale(const Vector3& v) { return Scale(v); }
  [[nodiscard]] static Matrix4x4 CreateTranslation(const Vector3& v) { return Translate(v); }
  /// As `Rotate`, in double precision.
  [[nodiscard]] static Matrix4x4 CreateFromQuaternion(const Quaternion& q);
  // Positive angles turn y toward z here, z toward x about Y, and x toward y about Z.
  [[nodiscard]] static Matrix4x4 CreateRotationX(float radians);
  [[nodiscard]] static Matrix4x4 CreateRotationY(float radians);
  [[nodiscard]] static Matrix4x4 CreateRotationZ(float radians);
  // The axis is normalised first, so its length does not affect the angle.
  [[nodiscard]] static Matrix4x4 CreateFromAxisAngle(const Vector3& axis, float angle);
  [[nodiscard]] static Matrix4x4 CreateFromYawPitchRoll(float yaw, float pitch, float roll);
  /// The camera looks along -z of the space that this leads into.
  [[nodiscard]] static Matrix4x4 CreateLookAt(const Vector3& cameraPosition, const Vector3& cameraTarget,
                                              const Vector3& cameraUpVector);
  /// For such a camera; depth goes to 0..1.
  [[nodiscard]] static Matrix4x4 CreateOrthographic(float width, float height, float zNearPlane, float zFarPlane);

  // ---- Arithmetic ----

  friend Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs);
  // The sum of the columns weighted by the components of `v`, so `v.w` decides how much
  // translation is applied: 1 for a point, 0 for a direction.
  friend Vector4 operator*(const Matrix4x4& m, const Vector4& v) { return TransformVector4(m, v); }
  friend Matrix4x4 operator+(const Matrix4x4& a, const Matrix4x4& b) { return Add(a, b); }
  // Adds the negated second matrix.
  friend Matrix4x4 operator-(const Matrix4x4& a, const Matrix4x4& b) { return Sub(a, b); }
  friend Matrix4x4 operator-(const Matrix4x4& m);

  /// Divides by the fourth component, which `MultiplyPoint3x4` does not.
  [[nodiscard]] Vector3 MultiplyPoint(const Vector3& point) const;
  // Enough for matrices made of scale, rotation and translation, whose bottom row is 0, 0, 0, 1. A
  // projection that changes the fourth component needs `MultiplyPoint`.
  [[nodiscard]] Vector3 MultiplyPoint3x4(const Vector3& point) const;
  // Applies rotation and scale but no translation. The result is not normalised, so a scale
  // changes its length.
  [[nodiscard]] Vector3 MultiplyVector(const Vector3& direction) const;
  // Zero for a matrix that flattens space and so has no inverse; negative for one that mirrors.
  [[nodiscard]] float Determinant() const;
  // Computed anew on each call from sixteen cofactors, so keep the result when it is needed
  // repeatedly.
  [[nodiscard]] Matrix4x4 inverse() const { return Invert(*this); }
  // Undoes `TRS` for positive scales. It reads the axis lengths as the scale and does not look at
  // the bottom row.
  void Decompose(Vector3& scale, Quaternion& rotation, Vector3& translation) const;

  /// As `*`, with the sums in double precision.
  [[nodiscard]] static Matrix4x4 Multiply(const Matrix4x4& m1, const Matrix4x4& m2);
  [[nodiscard]] static Matrix4x4 Add(const Matrix4x4& a, const Matrix4x4& b);
  [[nodiscard]] static Matrix4x4 Sub(const Matrix4x4& a, const Matrix4x4& b);
  // For a pure rotation this is also the inverse, at far less cost than `Invert`.
  [[nodiscard]] static Matrix4x4 Transpose(const Matrix4x4& m);
  /// Not finite for a singular matrix.
  [[nodiscard]] static Matrix4x4 Invert(const Matrix4x4& m);
  [[nodiscard]] static Vector4 TransformVector4(const Matrix4x4& m, const Vector4& v);
  // Includes the translation but does no division by the fourth component.
  [[nodiscard]] static Vector3 TransformPosition(const Matrix4x4& m, const Vector3& p) { return m.MultiplyPoint3x4(p); }
  [[nodiscard]] static Vector3 TransformDirection(const Matrix4x4& m, const Vector3& d) { return m.MultiplyVector(d); }

  // ---- Forms that write a result ----

  static void CreateScale(const Vector3& v, Matrix4x4& result) { result = Scale(v); }
  // The value is complete before it is assigned, here and in the forms below, so `result` may be
  // one of the operands.
  static void CreateTranslation(const Vector3& v, Matrix4x4& result) { result = Translate(v); }
  static void CreateFromQuaternion(const Quaternion& q, Matrix4x4& result) { result = CreateFromQuaternion(q); }
  static void CreateRotationX(float radians, Matrix4x4& result) { result = CreateRotationX(radians); }
  static void CreateRotationY(float radians, Matrix4x4& result) { result = CreateRotationY(radians); }
  static void CreateRotationZ(float radians, Matrix4x4& result) { result = CreateRotationZ(radians); }
  static void CreateFromAxisAngle(const Vector3& axis, float angle, Matrix4x4& result) {
    result = CreateFromAxisAngle(axis, angle);
  }
  static void CreateFromYawPitchRoll(float yaw, float pitch, float roll, Matrix4x4& result) {
    result = CreateFromYawPitchRoll(yaw, pitch, roll);
  }
  static void CreateLookAt(const Vector3& position, const Vector3& target, const Vector3& up, Matrix4x4& result) {
    result = CreateLookAt(position, target, up);
  }
  static void CreateOrthographic(float width, float height, float zNearPlane, float zFarPlane, Matrix4x4& result) {
    result = CreateOrthographic(width, height, zNearPlane, zFarPlane);
  }
  // Sums in double precision, as the returning form does; `Add` and `Sub` below go through the
  // operators.
  static void Multiply(const Matrix4x4& m1, const Matrix4x4& m2, Matrix4x4& result) { result = Multiply(m1, m2); }
  static void Add(const Matrix4x4& a, const Matrix4x4& b, Matrix4x4& result) { result = a + b; }
  static void Sub(const Matrix4x4& a, const Matrix4x4& b, Matrix4x4& result) { result = a - b; }
  static void Transpose(const Matrix4x4& m, Matrix4x4& result) { result = Transpose(m); }
  static void Invert(const Matrix4x4& m, Matrix4x4& result) { result = Invert(m); }
  static void TransformVector4(const Matrix4x4& m, const Vector4& v, Vector4& result) { result = m * v; }
  static void TransformPosition(const Matrix4x4& m, const Vector3& p, Vector3& result) {
    result = m.MultiplyPoint3x4(p);
  }
  static void TransformDirection(const Matrix4x4& m, const Vector3& d, Vector3& result) {
    result = m.MultiplyVector(d);
  }

 private:
  // Writes three elements of a column and keeps the fourth. The axis setters use columns 0 to 2
  // and `Translate` uses column 3.
  void SetAxis(int column, const Vector3& value);
};

inline constexpr Matrix4x4 Matrix4x4::zeroMatrix{};
// Written by rows, though the identity reads the same either way.
inline constexpr Matrix4x4 Matrix4x4::identityMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace Net
