#pragma once

#include <cmath>
#include <concepts>

#include "platform/math/Scalar.h"
#include "platform/reflect/Describe.h"

/// The engine's space is left-handed: x points right, y up and z forward. `==` is exact; see `Near`.
namespace Host {

struct Vector2 {
  float x = 0;
  float y = 0;

  friend constexpr bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

struct Vector4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  friend constexpr bool operator==(const Vector4&, const Vector4&) = default;
};

constexpr Vector3 kRight{1, 0, 0};
constexpr Vector3 kUp{0, 1, 0};
constexpr Vector3 kForward{0, 0, 1};
constexpr Vector3 kOne{1, 1, 1};

/// Vectors shorter than this have no direction, and points closer than this are `Near`.
constexpr float kTinyLength = 1e-5f;

template <class V>
concept AnyVector = std::same_as<V, Vector2> || std::same_as<V, Vector3> || std::same_as<V, Vector4>;

/// Applies `operation` to each pair of components.
template <AnyVector V, class Operation>
[[nodiscard]] constexpr V Zip(const V& a, const V& b, Operation operation) {
  V result{operation(a.x, b.x), operation(a.y, b.y)};
  if constexpr (requires { a.z; }) result.z = operation(a.z, b.z);
  if constexpr (requires { a.w; }) result.w = operation(a.w, b.w);
  return result;
}

template <AnyVector V>
constexpr V operator+(const V& a, const V& b) {
  return Zip(a, b, [](float p, float q) { return p + q; });
}

template <AnyVector V>
constexpr V operator-(const V& a, const V& b) {
  return Zip(a, b, [](float p, float q) { return p - q; });
}

template <AnyVector V>
constexpr V operator*(const V& a, const V& b) {
  return Zip(a, b, [](float p, float q) { return p * q; });
}

template <AnyVector V>
constexpr V operator/(const V& a, const V& b) {
  return Zip(a, b, [](float p, float q) { return p / q; });
}

template <AnyVector V>
constexpr V operator*(const V& v, float factor) {
  return Zip(v, v, [factor](float p, float) { return p * factor; });
}

template <AnyVector V>
constexpr V operator*(float factor, const V& v) {
  return v * factor;
}

template <AnyVector V>
constexpr V operator/(const V& v, float divisor) {
  return Zip(v, v, [divisor](float p, float) { return p / divisor; });
}

template <AnyVector V>
constexpr V operator-(const V& v) {
  return Zip(v, v, [](float p, float) { return -p; });
}

template <AnyVector V>
constexpr V& operator+=(V& a, const V& b) {
  return a = a + b;
}

template <AnyVector V>
constexpr V& operator-=(V& a, const V& b) {
  return a = a - b;
}

template <AnyVector V>
constexpr V& operator*=(V& v, float factor) {
  return v = v * factor;
}

template <AnyVector V>
[[nodiscard]] constexpr float Dot(const V& a, const V& b) {
  float sum = a.x * b.x + a.y * b.y;
  if constexpr (requires { a.z; }) sum += a.z * b.z;
  if constexpr (requires { a.w; }) sum += a.w * b.w;
  return sum;
}

[[nodiscard]] constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

template <AnyVector V>
[[nodiscard]] constexpr float LengthSquared(const V& v) {
  return Dot(v, v);
}

template <AnyVector V>
[[nodiscard]] float Length(const V& v) {
  return std::sqrt(LengthSquared(v));
}

template <AnyVector V>
[[nodiscard]] float Distance(const V& a, const V& b) {
  return Length(a - b);
}

template <AnyVector V>
[[nodiscard]] constexpr bool Near(const V& a, const V& b) {
  return LengthSquared(a - b) < kTinyLength * kTinyLength;
}

/// The zero vector for one that has no direction.
template <AnyVector V>
[[nodiscard]] V Normalized(const V& v) {
  const float length = Length(v);
  return length > kTinyLength ? v / length : V{};
}

template <AnyVector V>
[[nodiscard]] V ClampLength(const V& v, float maxLength) {
  return LengthSquared(v) > maxLength * maxLength ? Normalized(v) * maxLength : v;
}

void Describe(Reflect::TypeBuilder<Vector2>& type);
void Describe(Reflect::TypeBuilder<Vector3>& type);
void Describe(Reflect::TypeBuilder<Vector4>& type);

}  // namespace Host
