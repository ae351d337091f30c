#pragma once

#include <bit>
#include <cstdint>

/// The bit pattern, except that both zeros give 0 since they are equal.
[[nodiscard]] constexpr std::int32_t FloatHash(float value) {
  return value == 0 ? 0 : std::bit_cast<std::int32_t>(value);
}

/// Equality for containers and change detection: unlike `==`, it finds NaN equal to NaN.
[[nodiscard]] constexpr bool FloatEquals(double a, double b) { return a == b || (a != a && b != b); }
