#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Scalar.h"
#include "platform/reflect/Describe.h"

namespace Host {

/// Components are nominally 0..1 and never clamped on store. `Color{}` is clear.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;

  friend constexpr bool operator==(const Color&, const Color&) = default;
};

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

constexpr Color operator+(const Color& p, const Color& q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
constexpr Color operator-(const Color& p, const Color& q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
constexpr Color operator*(const Color& p, const Color& q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
constexpr Color operator/(const Color& p, const Color& q) { return {p.r / q.r, p.g / q.g, p.b / q.b, p.a / q.a}; }
constexpr Color operator*(const Color& c, float factor) { return c * Color{factor, factor, factor, factor}; }

[[nodiscard]] Color ToColor(const Color32& color);

/// Clamps and rounds, so that it undoes `ToColor`. NaN becomes 0.
[[nodiscard]] Color32 ToColor32(const Color& color);

/// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA", in either case; opaque when the text has no alpha.
[[nodiscard]] std::optional<Color32> ParseHtmlColor(std::string_view text);

/// Upper-case digits without the "#".
[[nodiscard]] std::string ToHexRgb(const Color32& color);
[[nodiscard]] std::string ToHexRgba(const Color32& color);

void Describe(Reflect::TypeBuilder<Color>& type);
void Describe(Reflect::TypeBuilder<Color32>& type);

}  // namespace Host
