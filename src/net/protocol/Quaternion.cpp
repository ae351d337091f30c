#include "net/protocol/Quaternion.h"

#include <cmath>

#include "net/protocol/Matrix3x3.h"
#include "net/protocol/Matrix4x4.h"
#include "net/protocol/Vector4.h"

namespace Net {
namespace {

/// Beyond this sine of the pitch, yaw and roll turn about nearly one axis and cannot be told apart.
constexpr float kGimbalLockSine = 0.999f;

Vector4 AsVector(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion AsQuaternion(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

float Quaternion::*ComponentAt(int index) {
  if (index < 0 || index > 3) throw IndexOutOfRangeError("Invalid Quaternion index!");
  return std::array{&Quaternion::x, &Quaternion::y, &Quaternion::z, &Quaternion::w}[index];
}

/// The Hamilton product, with its sums in `Real`.
template <class Real>
Quaternion Product(const Quaternion& lhs, const Quaternion& rhs) {
  const Real x = lhs.x, y = lhs.y, z = lhs.z, w = lhs.w;
  return {static_cast<float>(x * rhs.w + w * rhs.x + y * rhs.z - z * rhs.y),
          static_cast<float>(y * rhs.w + w * rhs.y + z * rhs.x - x * rhs.z),
          static_cast<float>(z * rhs.w + w * rhs.z + x * rhs.y - y * rhs.x),
          static_cast<float>(w * rhs.w - x * rhs.x - y * rhs.y - z * rhs.z)};
}

Quaternion FromPositiveTrace(const Matrix3x3& m, float trace) {
  const float root = Mathf::Sqrt(trace + 1);
  const float f = 0.5f / root;
  return {(m.Get(2, 1) - m.Get(1, 2)) * f, (m.Get(0, 2) - m.Get(2, 0)) * f, (m.Get(1, 0) - m.Get(0, 1)) * f,
          0.5f * root};
}

/// Which diagonal element leads when the trace is not positive. A tie goes to the earlier element.
int LargestDiagonal(const Matrix3x3& m) {
  const int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
  return m.Get(2, 2) > m.Get(i, i) ? 2 : i;
}

/// As `LargestDiagonal`, but a tie of m11 with m22 goes to m22. NaN lets m22 lead.
int LargestDiagonalOfRotation(const Matrix3x3& m) {
  if (m.Get(0, 0) >= m.Get(1, 1) && m.Get(0, 0) >= m.Get(2, 2)) return 0;
  return m.Get(1, 1) > m.Get(2, 2) ? 1 : 2;
}

/// Near a half turn w is tiny, so the component of the diagonal element `i` leads instead.
Quaternion LedByDiagonal(const Matrix3x3& m, int i) {
  const int j = (i + 1) % 3;
  const int k = (j + 1) % 3;
  const float root = Mathf::Sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1);
  const float f = 0.5f / root;
  Quaternion q;
  q[i] = 0.5f * root;
  q[j] = (m.Get(j, i) + m.Get(i, j)) * f;
  q[k] = (m.Get(k, i) + m.Get(i, k)) * f;
  q.w = (m.Get(k, j) - m.Get(j, k)) * f;
  return q;
}

Quaternion FromMatrix(const Matrix3x3& m, int (*leader)(const Matrix3x3&)) {
  const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
  return trace > 0 ? FromPositiveTrace(m, trace) : LedByDiagonal(m, leader(m));
}

/// Moves each angle by a full turn when it lies outside `lowest`..`highest`.
Vector3 WrapAngles(Vector3 angles, float lowest, float highest, float fullTurn) {
  for (int i = 0; i < 3; ++i) {
    if (angles[i] < lowest) {
      angles[i] += fullTurn;
    } else if (angles[i] > highest) {
      angles[i] -= fullTurn;
    }
  }
  return angles;
}

Quaternion HalfTurnAcross(const Vector3& direction) {
  Vector3 axis = Vector3::Cross(Vector3::forward(), direction);
  if (axis.sqrMagnitude() < 0.01f) axis = Vector3::Cross(Vector3::right(), direction);
  return {Mathf::PI, axis.normalized()};
}

/// Takes the one of `q2` and its negation that lies nearer to `q1`: both are the same rotation.
Quaternion Blend(const Quaternion& q1, float weight1, const Quaternion& q2, float weight2) {
  return AsQuaternion(AsVector(q1) * weight1 + AsVector(q2) * (weight2 * Mathf::Sign(Quaternion::Dot(q1, q2))));
}

}  // namespace

Quaternion::Quaternion(const Vector3& xaxis, const Vector3& yaxis, const Vector3& zaxis) {
  Matrix3x3 basis;
  basis.SetOrthoNormalBasis(xaxis, yaxis, zaxis);
  *this = FromMatrix(basis, LargestDiagonalOfRotation);
}

float& Quaternion::operator[](int index) { return this->*ComponentAt(index); }
float Quaternion::operator[](int index) const { return this->*ComponentAt(index); }

bool Quaternion::Equals(const Quaternion& other) const { return AsVector(*this).Equals(AsVector(other)); }
std::int32_t Quaternion::GetHashCode() const { return AsVector(*this).GetHashCode(); }
std::string Quaternion::ToString(std::string_view format) const { return AsVector(*this).ToString(format); }

Quaternion Quaternion::Euler(const Vector3& euler) {
  const Vector3 radians = Mathf::Deg2Rad(euler);
  return CreateFromYawPitchRoll(radians.y, radians.x, radians.z);
}

Quaternion Quaternion::CreateFromYawPitchRoll(float yaw, float pitch, float roll) {
  return Quaternion(yaw, Vector3::up()) * Quaternion(pitch, Vector3::right()) * Quaternion(roll, Vector3::forward());
}

Quaternion Quaternion::CreateFromAxisAngle(const Vector3& axis, float angle) {
  const Vector3 part = axis * Mathf::Sin(angle * 0.5f);
  return {part.x, part.y, part.z, Mathf::Cos(angle * 0.5f)};
}

Quaternion Quaternion::CreateFromRotationMatrix(const Matrix4x4& m) { return {m.right(), m.up(), m.back()}; }

Quaternion Quaternion::MatrixToQuaternion(const Matrix3x3& m) { return Normalize(FromMatrix(m, LargestDiagonal)); }

Quaternion Quaternion::FromToRotation(const Vector3& a, const Vector3& b) {
  const Vector3 from = a.normalized();
  const Vector3 to = b.normalized();
  const float cosine = Vector3::Dot(from, to);
  if (cosine < -0.999f) return Normalize(HalfTurnAcross(from));
  const float s = Mathf::Sqrt((1 + cosine) * 2);
  const Vector3 part = Vector3::Cross(from, to) * (1 / s);
  return Normalize({part.x, part.y, part.z, s * 0.5f});
}

Quaternion Quaternion::LookRotation(const Vector3& view, const Vector3& up) {
  Quaternion q;
  LookRotationToQuaternion(view, up, q);
  return q;
}

bool Quaternion::LookRotationToQuaternion(const Vector3& view, const Vector3& up, Quaternion& q) {
  Matrix3x3 m;
  const bool found = Matrix3x3::LookRotationToMatrix(view, up, m);
  q = found ? MatrixToQuaternion(m) : identity();
  return found;
}

Matrix3x3 Quaternion::QuaternionToMatrix(const Quaternion& q) {
  const Matrix4x4 m = Matrix4x4::Rotate(q);
  return {m.m00, m.m10, m.m20, m.m01, m.m11, m.m21, m.m02, m.m12, m.m22};
}

Vector3 Quaternion::MatrixToEuler(const Matrix3x3& m) {
  const float pitchSine = -m.Get(1, 2);
  if (Mathf::Abs(pitchSine) >= kGimbalLockSine) {
    return MakePositive({Mathf::Sign(pitchSine) * Mathf::PI / 2, Mathf::Atan2(-m.Get(2, 0), m.Get(0, 0)), 0});
  }
  return MakePositive(
      {Mathf::Asin(pitchSine), Mathf::Atan2(m.Get(0, 2), m.Get(2, 2)), Mathf::Atan2(m.Get(1, 0), m.Get(1, 1))});
}

Vector3 Quaternion::QuaternionToEuler(const Quaternion& q) { return MatrixToEuler(QuaternionToMatrix(q)); }

Vector3 Quaternion::MakePositive(const Vector3& radians) {
  return WrapAngles(radians, -0.0001f, 6.2830853f, 6.2831855f);
}

Vector3 Quaternion::Internal_MakePositive(const Vector3& degrees) {
  return WrapAngles(degrees, -0.005729578f, 359.99426f, 360);
}

Quaternion operator*(const Quaternion& lhs, const Quaternion& rhs) { return Product<float>(lhs, rhs); }

Quaternion Quaternion::Multiply(const Quaternion& q1, const Quaternion& q2) { return Product<double>(q1, q2); }

Vector3 Quaternion::Rotate(const Quaternion& rotation, const Vector3& vector) {
  return Matrix4x4::Rotate(rotation).MultiplyVector(vector);
}

float Quaternion::LengthSquared() const { return AsVector(*this).LengthSquared(); }
float Quaternion::Length() const { return AsVector(*this).Length(); }
float Quaternion::Dot(const Quaternion& a, const Quaternion& b) { return Vector4::Dot(AsVector(a), AsVector(b)); }
Quaternion Quaternion::Sub(const Quaternion& a, const Quaternion& b) { return AsQuaternion(AsVector(a) - AsVector(b)); }

Quaternion Quaternion::Inverse(const Quaternion& q) {
  return AsQuaternion(AsVector(Conjugate(q)) * (1 / q.LengthSquared()));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  const float length = AsVector(q).magnitude();
  return length < Mathf::Epsilon ? identity() : AsQuaternion(AsVector(q) / length);
}

void Quaternion::Normalize(const Quaternion& q, Quaternion& result) {
  result = AsQuaternion(AsVector(q) * static_cast<float>(1 / std::sqrt(double{q.LengthSquared()})));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  const float dot = Dot(a, b);
  return IsEqualUsingDot(dot) ? 0 : Mathf::Acos(Mathf::Min(Mathf::Abs(dot), 1.0f)) * 2 * Mathf::_Rad2Deg;
}

void Quaternion::Angle(const Quaternion& a, const Quaternion& b, float& result) {
  const double cosine = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
  result = static_cast<float>(std::acos(cosine) * 2 * Mathf::_Rad2Deg);
}

Quaternion Quaternion::Lerp(const Quaternion& q1, const Quaternion& q2, float t) {
  Quaternion result;
  Normalize(Blend(q1, 1 - t, q2, t), result);
  return result;
}

Quaternion Quaternion::Slerp(const Quaternion& q1, const Quaternion& q2, float t) {
  const float cosine = Mathf::Abs(Dot(q1, q2));
  if (IsEqualUsingDot(cosine)) return Blend(q1, 1 - t, q2, t);
  const double angle = std::acos(double{cosine});
  const auto weight = [angle](double share) { return static_cast<float>(std::sin(share * angle) / std::sin(angle)); };
  return Blend(q1, weight(1.0 - t), q2, weight(t));
}

}  // namespace Net
