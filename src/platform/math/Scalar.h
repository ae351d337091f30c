#pragma once

#include <numbers>

namespace Host {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;
constexpr float kDegreesPerRadian = 180 / std::numbers::pi_v<float>;

[[nodiscard]] constexpr float Clamp01(float value) { return value < 0 ? 0 : value > 1 ? 1 : value; }

/// For floats, vectors and colours. `t` may leave 0..1, as an easing curve that overshoots does.
template <class Value>
[[nodiscard]] constexpr Value LerpUnclamped(const Value& from, const Value& to, float t) {
  return from + (to - from) * t;
}

template <class Value>
[[nodiscard]] constexpr Value Lerp(const Value& from, const Value& to, float t) {
  return LerpUnclamped(from, to, Clamp01(t));
}

}  // namespace Host
