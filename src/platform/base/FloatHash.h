#pragma once

#include <bit>
#include <cstdint>

/// The bit pattern, except that values that `FloatEquals` finds equal hash alike: both zeros give 0, and every NaN
/// gives the pattern of the usual quiet one, 0x7FC00000.
[[nodiscard]] constexpr std::int32_t FloatHash(float value) {
  if (value != value) return 0x7FC00000;
  return value == 0 ? 0 : std::bit_cast<std::int32_t>(value);
}

/// Equality for containers and change detection: unlike `==`, it finds NaN equal to NaN.
[[nodiscard]] constexpr bool FloatEquals(double a, double b) { return a == b || (a != a && b != b); }
