#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace Net {
struct Vector2;
struct Vector3;
}  // namespace Net

/// Hardware single precision, for input and presentation: match state never goes through these.
/// Nothing validates its arguments; infinities and NaN pass through the formulas.
namespace Net::Mathf {

constexpr float PI = 3.1415927f;
constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NegativeInfinity = -Infinity;
constexpr float _Deg2Rad = 0.017453292f;
constexpr float _Rad2Deg = 57.29578f;
constexpr float Epsilon = 1e-5f;
constexpr float CosAngle20 = 0.9396926f;
constexpr float CompareEpsilon = 1e-6f;

// Computed in double precision and rounded once.
[[nodiscard]] float Sin(float f);
[[nodiscard]] float Cos(float f);
[[nodiscard]] float Tan(float f);
[[nodiscard]] float Asin(float f);
[[nodiscard]] float Acos(float f);
[[nodiscard]] float Atan(float f);
[[nodiscard]] float Atan2(float y, float x);
[[nodiscard]] float Exp(float power);
[[nodiscard]] float Log(float f);
[[nodiscard]] float Log(float f, float base);
[[nodiscard]] float Log10(float f);
[[nodiscard]] float Pow(float f, float p);
[[nodiscard]] float Deg2Rad(float degrees);
[[nodiscard]] float Rad2Deg(float radians);
[[nodiscard]] Vector3 Deg2Rad(const Vector3& degrees);
[[nodiscard]] Vector3 Rad2Deg(const Vector3& radians);

[[nodiscard]] inline float Sqrt(float f) { return std::sqrt(f); }
[[nodiscard]] inline float Abs(float f) { return std::fabs(f); }

/// The most negative value has no opposite and stays as it is.
[[nodiscard]] constexpr int Abs(int value) {
  return value < 0 ? static_cast<int>(0u - static_cast<unsigned>(value)) : value;
}

// A NaN in either operand yields `a`.
[[nodiscard]] constexpr float Min(float a, float b) { return a >= b ? b : a; }
[[nodiscard]] constexpr float Max(float a, float b) { return a <= b ? b : a; }
[[nodiscard]] constexpr int Min(int a, int b) { return a < b ? a : b; }
[[nodiscard]] constexpr int Max(int a, int b) { return a > b ? a : b; }

// 0 when there are no values.
[[nodiscard]] float Min(std::span<const float> values);
[[nodiscard]] float Max(std::span<const float> values);
[[nodiscard]] int Min(std::span<const int> values);
[[nodiscard]] int Max(std::span<const int> values);

[[nodiscard]] inline float Ceil(float f) { return std::ceil(f); }
[[nodiscard]] inline float Floor(float f) { return std::floor(f); }

/// Halves go to the even neighbour.
[[nodiscard]] inline float Round(float f) { return std::nearbyint(f); }

[[nodiscard]] std::int32_t CeilToInt(float f);
[[nodiscard]] std::int32_t FloorToInt(float f);
[[nodiscard]] std::int32_t RoundToInt(float f);

/// 1 for zero and NaN.
[[nodiscard]] constexpr float Sign(float f) { return f < 0 ? -1.0f : 1.0f; }

[[nodiscard]] constexpr float Clamp(float value, float min, float max) {
  return value < min ? min : value > max ? max : value;
}
[[nodiscard]] constexpr int Clamp(int value, int min, int max) { return value < min ? min : value > max ? max : value; }
[[nodiscard]] constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

[[nodiscard]] constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
[[nodiscard]] constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
[[nodiscard]] float InverseLerp(float a, float b, float value);
[[nodiscard]] float SmoothStep(float from, float to, float t);
[[nodiscard]] float MoveTowards(float current, float target, float maxDelta);
[[nodiscard]] float Repeat(float t, float length);
[[nodiscard]] float PingPong(float t, float length);
[[nodiscard]] float Gamma(float value, float absmax, float gamma);

// Angles in degrees, taking the shorter way round.
[[nodiscard]] float DeltaAngle(float current, float target);
[[nodiscard]] float LerpAngle(float a, float b, float t);
[[nodiscard]] float MoveTowardsAngle(float current, float target, float maxDelta);

/// One step of a critically damped spring, shared by the scalar and the vector `SmoothDamp`.
struct Spring {
  Spring(float wantedSmoothTime, float deltaTime);

  float smoothTime;
  float omega;
  /// Approximates e to the power of -omega * deltaTime.
  float decay;
};

/// Never passes `target`. Times are in seconds.
[[nodiscard]] float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                               float deltaTime);
[[nodiscard]] float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                                    float deltaTime);

[[nodiscard]] inline bool CompareApproximate(float f0, float f1, float epsilon = CompareEpsilon) {
  return Abs(f0 - f1) < epsilon;
}
[[nodiscard]] inline bool CompareApproximate(double f0, double f1, float epsilon = CompareEpsilon) {
  return std::fabs(f0 - f1) < epsilon;
}

/// `random` is any source with `NextBytes`.
template <class Random>
[[nodiscard]] std::int64_t RandomToLong(Random& random) {
  std::array<std::uint8_t, 8> bytes{};
  random.NextBytes(bytes);
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
  return static_cast<std::int64_t>(value);
}

// `result` is written only when there is an intersection.
bool LineIntersection(const Vector2& p1, const Vector2& p2, const Vector2& p3, const Vector2& p4, Vector2& result);
bool LineSegmentIntersection(const Vector2& p1, const Vector2& p2, const Vector2& p3, const Vector2& p4,
                             Vector2& result);

}  // namespace Net::Mathf
