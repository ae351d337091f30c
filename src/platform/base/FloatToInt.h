#pragma once

#include <concepts>
#include <cstdint>
#include <limits>

/// The one way from a float to an integer: a plain cast is undefined out of range, and processors disagree about it.
/// Truncates toward zero. NaN gives 0, a finite value beyond the range the nearest limit, either infinity the lowest.
template <std::integral Int = std::int32_t, std::floating_point Float>
[[nodiscard]] constexpr Int FloatToInt(Float value) {
  using Limits = std::numeric_limits<Int>;
  if (value != value) return 0;  // NOLINT(misc-redundant-expression): std::isnan is not constexpr.
  if (value <= static_cast<Float>(Limits::min()) || value > std::numeric_limits<Float>::max()) return Limits::min();
  return value >= static_cast<Float>(Limits::max()) ? Limits::max() : static_cast<Int>(value);
}
