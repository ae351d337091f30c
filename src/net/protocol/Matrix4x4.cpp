/*
 * Implements 4x4 transforms for column vectors. Element access goes through `ElementAt`, which
 * maps a column-major index to a named field. Most operations describe a single element as a
 * function of row and column, and `Build` fills a new matrix from it, so operands stay unchanged
 * while they are read. Products and quaternion rotations are templates on the type of the
 * intermediate sums, which gives the float and double forms one formula. Inverse and determinant
 * both rest on `Cofactor`.
 */
#include "net/protocol/Matrix4x4.h"

#include <algorithm>
#include <array>

#include "net/protocol/Matrix3x3.h"

namespace Net {
namespace {

using M = Matrix4x4;

// The order must match `row + column * 4`: index 6 is row 2, column 1, and so `m21`.
constexpr std::array kElements{&M::m00, &M::m10, &M::m20, &M::m30, &M::m01, &M::m11, &M::m21, &M::m31,
                               &M::m02, &M::m12, &M::m22, &M::m32, &M::m03, &M::m13, &M::m23, &M::m33};
constexpr std::array kIndexes{0, 1, 2, 3};

// Takes 64 bits because callers pass `row + column * 4`, which could overflow an int.
float M::*ElementAt(std::int64_t index) {
  if (index < 0 || index > 15) throw IndexOutOfRangeError("Invalid matrix index!");
  return kElements[static_cast<std::size_t>(index)];
}

// The index check alone would let row 4 of column 0 through as row 0 of column 1.
void CheckRow(int index) {
  if (index < 0 || index > 3) throw IndexOutOfRangeError("Invalid row index!");
}

template <class Element>
Matrix4x4 Build(Element element) {
  Matrix4x4 result;
  // `element` is called with row and column, and its result is rounded to float here, once for
  // each element.
  for (int i = 0; i < 16; ++i) result[i] = static_cast<float>(element(i % 4, i / 4));
  return result;
}

template <class Real>
Matrix4x4 Product(const Matrix4x4& a, const Matrix4x4& b) {
  return Build([&](int r, int c) {
    return Real{a(r, 0)} * b(0, c) + Real{a(r, 1)} * b(1, c) + Real{a(r, 2)} * b(2, c) + Real{a(r, 3)} * b(3, c);
  });
}

template <class Real>
Matrix4x4 RotationOf(const Quaternion& q) {
  // Doubling first leaves a single multiplication for each term. The quaternion is taken to be of
  // unit length and is not normalised; all zeros give the identity.
  const Real x = Real{q.x} * 2, y = Real{q.y} * 2, z = Real{q.z} * 2;
  const Real xx = q.x * x, yy = q.y * y, zz = q.z * z;
  const Real xy = q.x * y, xz = q.x * z, yz = q.y * z;
  const Real wx = q.w * x, wy = q.w * y, wz = q.w * z;
  // For a quarter turn about z, `zz` and `wz` are 1, so the first column becomes (0, 1, 0): x
  // turns to y.
  const Real rows[4][4] = {{1 - (yy + zz), xy - wz, xz + wy, 0},
                           {xy + wz, 1 - (xx + zz), yz - wx, 0},
                           {xz - wy, yz + wx, 1 - (xx + yy), 0},
                           {0, 0, 0, 1}};
  return Build([&](int r, int c) { return rows[r][c]; });
}

/// Turns the axis `from` toward the axis `to`.
Matrix4x4 PlaneRotation(int from, int to, float radians) {
  Matrix4x4 result = Matrix4x4::identity();
  result(from, from) = result(to, to) = Mathf::Cos(radians);
  // Column `from` holds the image of that axis: cosine along itself and sine along `to`. Swapping
  // the two arguments reverses the turn.
  result(to, from) = Mathf::Sin(radians);
  result(from, to) = -result(to, from);
  return result;
}

float Cofactor(const Matrix4x4& m, int row, int column) {
  Matrix3x3 rest;
  for (int r = 0; r < 3; ++r) {
    // Skips the given row and column: without row 1, rows 0, 2 and 3 remain.
    for (int c = 0; c < 3; ++c) rest.Set(r, c, m(r < row ? r : r + 1, c < column ? c : c + 1));
  }
  return (row + column) % 2 == 0 ? rest.GetDeterminant() : -rest.GetDeterminant();
}

}  // namespace

Matrix4x4::Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3) {
  const std::array columns{column0, column1, column2, column3};
  for (int c : kIndexes) SetColumn(c, columns[c]);
}

float& Matrix4x4::operator[](int index) { return this->*ElementAt(index); }
float Matrix4x4::operator[](int index) const { return this->*ElementAt(index); }
float& Matrix4x4::operator()(int row, int column) { return this->*ElementAt(row + std::int64_t{column} * 4); }
float Matrix4x4::operator()(int row, int column) const { return this->*ElementAt(row + std::int64_t{column} * 4); }

Vector4 Matrix4x4::GetColumn(int index) const {
  // Gives a message about the column; the element index would be out of range as well.
  if (index < 0 || index > 3) throw IndexOutOfRangeError("Invalid column index!");
  return {(*this)(0, index), (*this)(1, index), (*this)(2, index), (*this)(3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const {
  CheckRow(index);
  return {(*this)(index, 0), (*this)(index, 1), (*this)(index, 2), (*this)(index, 3)};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
  // Rows stay within 0 to 3 here, so a bad column already fails at the first element, before
  // anything is written.
  for (int r : kIndexes) (*this)(r, index) = column[r];
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
  // Must come before the writes, since a bad row can still form a valid element index.
  CheckRow(index);
  for (int c : kIndexes) (*this)(index, c) = row[c];
}

void Matrix4x4::SetAxis(int column, const Vector3& value) {
  // The fourth element is read back and kept, so changing an axis or the translation leaves the
  // bottom row alone.
  SetColumn(column, {value.x, value.y, value.z, (*this)(3, column)});
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  return std::ranges::all_of(kIndexes, [&](int c) { return a.GetColumn(c) == b.GetColumn(c); });
}

bool Matrix4x4::Equals(const Matrix4x4& other) const {
  return std::ranges::all_of(kIndexes, [&](int c) { return GetColumn(c).Equals(other.GetColumn(c)); });
}

std::int32_t Matrix4x4::GetHashCode() const {
  const auto hash = [this](int c) { return GetColumn(c).GetHashCode(); };
  return Floats::CombineHashes(hash(0), hash(1), hash(2), hash(3));
}

std::string Matrix4x4::ToString(std::string_view format) const {
  std::string text;
  // Rows are written top to bottom, with tabs between elements and a line break after each row,
  // the last included.
  for (int r : kIndexes) text += Floats::Join(GetRow(r).ToArray(), format, "\t") + "\n";
  return text;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) { return {{v.x, 0, 0, 0}, {0, v.y, 0, 0}, {0, 0, v.z, 0}, {0, 0, 0, 1}}; }

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
  Matrix4x4 result = identity();
  result.SetAxis(3, v);
  return result;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) { return RotationOf<float>(q); }
Matrix4x4 Matrix4x4::CreateFromQuaternion(const Quaternion& q) { return RotationOf<double>(q); }

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& q, const Vector3& s) {
  // Scales, then turns, then moves. With scale 2, a quarter turn about z and position (5, 0, 0),
  // the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and (5, 2, 0).
  return Translate(pos) * Rotate(q) * Scale(s);
}

Matrix4x4 Matrix4x4::CreateRotationX(float radians) { return PlaneRotation(1, 2, radians); }
// From z to x, not x to z, to keep the cycle x, y, z, x that the other two follow.
Matrix4x4 Matrix4x4::CreateRotationY(float radians) { return PlaneRotation(2, 0, radians); }
Matrix4x4 Matrix4x4::CreateRotationZ(float radians) { return PlaneRotation(0, 1, radians); }

Matrix4x4 Matrix4x4::CreateFromAxisAngle(const Vector3& axis, float angle) {
  return CreateFromQuaternion(Quaternion(angle, axis.normalized()));
}

Matrix4x4 Matrix4x4::CreateFromYawPitchRoll(float yaw, float pitch, float roll) {
  return CreateFromQuaternion(Quaternion(yaw, pitch, roll));
}

Matrix4x4 Matrix4x4::CreateLookAt(const Vector3& cameraPosition, const Vector3& cameraTarget,
                                  const Vector3& cameraUpVector) {
  // Points from the target back to the camera, which puts the target on negative z.
  const Vector3 z = (cameraPosition - cameraTarget).normalized();
  // The up vector must not be parallel to the view direction, or no sideways axis can be found.
  const Vector3 x = Vector3::Cross(cameraUpVector, z).normalized();
  const Matrix4x4 axes(x, Vector3::Cross(z, x), z, {0, 0, 0, 1});
  // Transposing perpendicular unit axes inverts the rotation. The camera is moved to the origin
  // first: one at (0, 0, 5) facing the origin sees it at (0, 0, -5).
  return Transpose(axes) * Translate(-cameraPosition);
}

Matrix4x4 Matrix4x4::CreateOrthographic(float width, float height, float zNearPlane, float zFarPlane) {
  Matrix4x4 result = Scale({2 / width, 2 / height, 1 / (zNearPlane - zFarPlane)});
  // Shifts depth so that z = -near gives 0. With planes 1 and 11, z = -6 gives (-6 + 1) / -10 =
  // 0.5. The planes must differ.
  result.m23 = zNearPlane / (zNearPlane - zFarPlane);
  return result;
}

Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs) { return Product<float>(lhs, rhs); }
Matrix4x4 Matrix4x4::Multiply(const Matrix4x4& m1, const Matrix4x4& m2) { return Product<double>(m1, m2); }

Matrix4x4 operator-(const Matrix4x4& m) {
  return Build([&](int r, int c) { return -m(r, c); });
}

Matrix4x4 Matrix4x4::Add(const Matrix4x4& a, const Matrix4x4& b) {
  return Build([&](int r, int c) { return a(r, c) + b(r, c); });
}

Matrix4x4 Matrix4x4::Sub(const Matrix4x4& a, const Matrix4x4& b) { return a + -b; }

Matrix4x4 Matrix4x4::Transpose(const Matrix4x4& m) {
  return Build([&](int r, int c) { return m(c, r); });
}

Matrix4x4 Matrix4x4::Invert(const Matrix4x4& m) {
  const float determinant = m.Determinant();
  // Row and column are swapped on purpose, since the inverse uses the transposed cofactors. For
  // scales 2, 4 and 5 the first element is 20 / 40 = 0.5.
  return Build([&](int r, int c) { return Cofactor(m, c, r) / determinant; });
}

float Matrix4x4::Determinant() const {
  float sum = 0;
  // Expands along the top row; `Cofactor` supplies the alternating signs.
  for (int c : kIndexes) sum += (*this)(0, c) * Cofactor(*this, 0, c);
  return sum;
}

Vector4 Matrix4x4::TransformVector4(const Matrix4x4& m, const Vector4& v) {
  return m.GetColumn(0) * v.x + m.GetColumn(1) * v.y + m.GetColumn(2) * v.z + m.GetColumn(3) * v.w;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
  const Vector4 result = *this * Vector4(point.x, point.y, point.z, 1);
  return Vector3::Divide(result, result.w);
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& point) const {
  // Ignores the bottom row, so it matches `MultiplyPoint` when that row is 0, 0, 0, 1.
  return MultiplyVector(point) + Vector3(m03, m13, m23);
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& direction) const {
  // Leaves out the translation column, because a direction has no position.
  return right() * direction.x + up() * direction.y + back() * direction.z;
}

void Matrix4x4::Decompose(Vector3& scale, Quaternion& rotation, Vector3& translation) const {
  // Must be set before the rotation, which divides by it. Lengths are not negative, so the scale
  // carries no sign for a mirrored axis.
  scale = {right().Length(), up().Length(), back().Length()};
  rotation = Quaternion(right() / scale.x, up() / scale.y, back() / scale.z);
  translation = {m03, m13, m23};
}

}  // namespace Net
