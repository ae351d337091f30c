/*
 * Implements scalar math on floats: trigonometry, interpolation, wrapping, damped motion and the
 * crossing of 2D lines. The angle functions build on `Repeat` through `DeltaAngle`, which turns a
 * target into a signed shortest difference before the plain scalar versions run. `SmoothDamp`
 * takes its constants from `Spring` and keeps its state between steps in the caller's `velocity`.
 * Both line tests share `FindCrossing` and differ in whether the crossing must lie within the
 * segments.
 */
#include "net/protocol/Mathf.h"

#include <algorithm>
#include <numbers>
#include <optional>

#include "net/protocol/Vector2.h"
#include "net/protocol/Vector3.h"
#include "platform/base/FloatToInt.h"

namespace Net::Mathf {
namespace {

/// How far along each of two lines they cross, with 0 at a line's first point and 1 at its second.
struct Crossing {
  float first;
  float second;
};

std::optional<Crossing> FindCrossing(const Vector2& p1, const Vector2& p2, const Vector2& p3, const Vector2& p4) {
  const auto cross = [](const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; };
  // The cross product of the two directions is zero for parallel lines and for a line whose two
  // points coincide. For (0,0)-(2,2) and (0,2)-(2,0) it is -8, and both numerators are -4, so the
  // lines cross halfway along each, at (1,1).
  const float area = cross(p2 - p1, p4 - p3);
  if (area == 0) return std::nullopt;
  return Crossing{cross(p3 - p1, p4 - p3) / area, cross(p3 - p1, p2 - p1) / area};
}

// Both ends count, so segments that just touch at an end point intersect. NaN fails.
bool IsFraction(float t) { return t >= 0 && t <= 1; }

}  // namespace

float Sin(float f) { return static_cast<float>(std::sin(double{f})); }
float Cos(float f) { return static_cast<float>(std::cos(double{f})); }
float Tan(float f) { return static_cast<float>(std::tan(double{f})); }
float Asin(float f) { return static_cast<float>(std::asin(double{f})); }
float Acos(float f) { return static_cast<float>(std::acos(double{f})); }
float Atan(float f) { return static_cast<float>(std::atan(double{f})); }
float Atan2(float y, float x) { return static_cast<float>(std::atan2(double{y}, double{x})); }
float Exp(float power) { return static_cast<float>(std::exp(double{power})); }
float Log(float f) { return static_cast<float>(std::log(double{f})); }
float Log(float f, float base) { return static_cast<float>(std::log(double{f}) / std::log(double{base})); }
float Log10(float f) { return static_cast<float>(std::log10(double{f})); }
float Pow(float f, float p) { return static_cast<float>(std::pow(double{f}, double{p})); }

float Deg2Rad(float degrees) { return static_cast<float>(degrees * std::numbers::pi / 180); }
float Rad2Deg(float radians) { return static_cast<float>(radians * 180.0 / std::numbers::pi); }
Vector3 Deg2Rad(const Vector3& degrees) { return {Deg2Rad(degrees.x), Deg2Rad(degrees.y), Deg2Rad(degrees.z)}; }
Vector3 Rad2Deg(const Vector3& radians) { return {Rad2Deg(radians.x), Rad2Deg(radians.y), Rad2Deg(radians.z)}; }

float Min(std::span<const float> values) { return values.empty() ? 0 : std::ranges::min(values); }
float Max(std::span<const float> values) { return values.empty() ? 0 : std::ranges::max(values); }
int Min(std::span<const int> values) { return values.empty() ? 0 : std::ranges::min(values); }
int Max(std::span<const int> values) { return values.empty() ? 0 : std::ranges::max(values); }

std::int32_t CeilToInt(float f) { return FloatToInt(Ceil(f)); }
std::int32_t FloorToInt(float f) { return FloatToInt(Floor(f)); }
std::int32_t RoundToInt(float f) { return FloatToInt(Round(f)); }

// Equal ends would divide by zero. The ends may run downward: from 10 to 0, the value 2 gives 0.8.
float InverseLerp(float a, float b, float value) { return a == b ? 0 : Clamp01((value - a) / (b - a)); }

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The weight 3t² - 2t³ is flat at both ends: t = 0.25 gives 0.15625.
  const float weight = -2 * t * t * t + 3 * t * t;
  return to * weight + from * (1 - weight);
}

float MoveTowards(float current, float target, float maxDelta) {
  // Landing on `target` exactly avoids stepping past it. A negative `maxDelta` moves away from the
  // target.
  return Abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

// Flooring wraps negative input upward: -1 with length 3 gives 2. The clamp catches rounding that
// would leave the range.
float Repeat(float t, float length) { return Clamp(t - Floor(t / length) * length, 0.0f, length); }

// Rises to `length` and falls back over a period of twice that: 5 with length 3 gives 1.
float PingPong(float t, float length) { return length - Abs(Repeat(t, length * 2) - length); }

float Gamma(float value, float absmax, float gamma) {
  const float size = Abs(value);
  // Sizes above `absmax` pass unchanged; the curve bends only what lies below, and the sign is put
  // back afterwards.
  return Sign(value) * (size > absmax ? size : Pow(size / absmax, gamma) * absmax);
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 this is 20; from 10 to 350 it is 340, which becomes -20 below. Exactly 180
  // stays positive.
  const float delta = Repeat(target - current, 360);
  return delta > 180 ? delta - 360 : delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // The goal is restated near `current`, so the result is not wrapped: from 350 toward 10 by 5
  // gives 355.
  return -maxDelta < delta && delta < maxDelta ? target : MoveTowards(current, current + delta, maxDelta);
}

Spring::Spring(float wantedSmoothTime, float deltaTime)
    : smoothTime(Max(0.0001f, wantedSmoothTime)), omega(2 / smoothTime) {
  const float k = omega * deltaTime;
  // With k = 1 this gives about 0.3683, where the true exponential is 0.3679.
  decay = 1 / (((k + 1) + k * (k * 0.48f)) + k * (k * (k * 0.235f)));
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  const Spring spring(smoothTime, deltaTime);
  const float maxChange = maxSpeed * spring.smoothTime;
  // Limiting the distance limits the speed; `current - change` below is then the nearer goal that
  // the spring aims for.
  const float change = Clamp(current - target, -maxChange, maxChange);
  const float pull = (velocity + spring.omega * change) * deltaTime;
  const float output = (current - change) + (change + pull) * spring.decay;
  // Positive when the output lies beyond `target` as seen from `current`. The step then ends on
  // the target with no velocity, so the next one starts at rest.
  const bool overshoots = (target - current) * (output - target) > 0;
  velocity = overshoots ? 0 : (velocity - spring.omega * pull) * spring.decay;
  return overshoots ? target : output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
}

bool LineIntersection(const Vector2& p1, const Vector2& p2, const Vector2& p3, const Vector2& p4, Vector2& result) {
  const auto crossing = FindCrossing(p1, p2, p3, p4);
  // The lines run on beyond their points, so the fraction may be below 0 or above 1.
  if (crossing) result = Vector2::LerpUnclamped(p1, p2, crossing->first);
  return crossing.has_value();
}

bool LineSegmentIntersection(const Vector2& p1, const Vector2& p2, const Vector2& p3, const Vector2& p4,
                             Vector2& result) {
  const auto crossing = FindCrossing(p1, p2, p3, p4);
  if (!crossing || !IsFraction(crossing->first) || !IsFraction(crossing->second)) return false;
  result = Vector2::LerpUnclamped(p1, p2, crossing->first);
  return true;
}

}  // namespace Net::Mathf
