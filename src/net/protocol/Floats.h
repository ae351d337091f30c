#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/FloatHash.h"

/// What the float value types share: exact equality, hashing and text.
namespace Net::Floats {

/// Equal as floats, except that NaN equals NaN.
template <std::size_t N>
[[nodiscard]] constexpr bool Same(const std::array<float, N>& a, const std::array<float, N>& b) {
  for (std::size_t i = 0; i < N; ++i) {
    if (!FloatEquals(a[i], b[i])) return false;
  }
  return true;
}

[[nodiscard]] constexpr std::int32_t CombineHashes(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  return a ^ (b << 2) ^ (c >> 2) ^ (d >> 1);
}

[[nodiscard]] constexpr std::int32_t Hash(float a, float b, float c, float d) {
  return CombineHashes(FloatHash(a), FloatHash(b), FloatHash(c), FloatHash(d));
}

/// `format` is a letter and an optional precision: "F2" fixed, "E3" scientific, "G" or nothing for the shortest text
/// that reads back. Any other is a FormatError. The locale plays no part.
[[nodiscard]] std::string Format(float value, std::string_view format);

/// Also takes "D3" (decimal) and "X2" (hexadecimal), where the number is the least count of digits.
[[nodiscard]] std::string FormatByte(std::uint8_t value, std::string_view format);

template <std::size_t N>
[[nodiscard]] std::string Join(const std::array<float, N>& values, std::string_view format,
                               std::string_view separator = ", ") {
  std::string text = Format(values[0], format);
  for (std::size_t i = 1; i < N; ++i) text.append(separator).append(Format(values[i], format));
  return text;
}

}  // namespace Net::Floats
