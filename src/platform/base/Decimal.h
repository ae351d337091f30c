#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// An exact decimal number: a 96-bit integer divided by a power of ten, with a sign. It is carried, compared and
/// printed; nothing computes with it. The words are in the order in which they travel, and any four are safe to use.
struct Decimal {
  static constexpr int kMaxScale = 28;

  /// The scale in bits 16 to 23, the sign in bit 31.
  std::uint32_t flags = 0;
  std::uint32_t high = 0;
  std::uint32_t low = 0;
  std::uint32_t middle = 0;

  /// `units` ÷ 10^`scale`. A scale outside 0 to `kMaxScale` raises `ArgumentOutOfRangeError`.
  [[nodiscard]] static Decimal FromInteger(std::int64_t units, int scale = 0);

  /// Reads "-12.50" or "1.5e3", keeping trailing zeros; places that do not fit are rounded off, halves to even. Empty
  /// when the text is no number or the number is too large.
  [[nodiscard]] static std::optional<Decimal> TryParse(std::string_view text);

  /// The number of digits after the point.
  [[nodiscard]] constexpr int Scale() const { return static_cast<int>(flags >> 16 & 0xFF); }
  [[nodiscard]] constexpr bool IsNegative() const { return flags >> 31 != 0; }
  [[nodiscard]] constexpr bool IsZero() const { return (high | middle | low) == 0; }

  /// With every place of its scale: "-12.50".
  [[nodiscard]] std::string ToString() const;
  [[nodiscard]] double ToDouble() const;

  /// By value: 1.0 equals 1.00, and all zeros are equal.
  bool operator==(const Decimal& other) const;
};
