#pragma once

#include <bit>
#include <compare>
#include <cstdint>

/// An IEEE binary32 number whose arithmetic is done in integers, so that every processor computes the same bits.
/// Results are correctly rounded, to nearest even, subnormals included. Every NaN that arithmetic yields is `NaN()`.
class SoftFloat {
 public:
  static constexpr std::uint32_t kSignBit = 0x8000'0000;
  static constexpr std::uint32_t kInfinityBits = 0x7F80'0000;

  constexpr SoftFloat() = default;
  /// Copies the bits.
  constexpr explicit SoftFloat(float value) : bits_(std::bit_cast<std::uint32_t>(value)) {}
  explicit SoftFloat(std::int32_t value);
  explicit SoftFloat(std::uint32_t value);

  [[nodiscard]] static constexpr SoftFloat FromBits(std::uint32_t bits) {
    SoftFloat value;
    value.bits_ = bits;
    return value;
  }
  [[nodiscard]] static constexpr SoftFloat Zero() { return {}; }
  [[nodiscard]] static constexpr SoftFloat Half() { return FromBits(0x3F00'0000); }
  [[nodiscard]] static constexpr SoftFloat One() { return FromBits(0x3F80'0000); }
  [[nodiscard]] static constexpr SoftFloat Infinity() { return FromBits(kInfinityBits); }
  [[nodiscard]] static constexpr SoftFloat NaN() { return FromBits(0x7FC0'0000); }

  [[nodiscard]] constexpr std::uint32_t Bits() const { return bits_; }
  /// Copies the bits.
  [[nodiscard]] constexpr float ToFloat() const { return std::bit_cast<float>(bits_); }
  /// Both truncate toward zero and stop at the ends of the type's range. NaN gives 0.
  [[nodiscard]] std::int32_t ToInt32() const;
  [[nodiscard]] std::uint32_t ToUInt32() const;

  [[nodiscard]] constexpr bool IsZero() const { return MagnitudeBits() == 0; }
  [[nodiscard]] constexpr bool IsNaN() const { return MagnitudeBits() > kInfinityBits; }
  [[nodiscard]] constexpr bool IsFinite() const { return MagnitudeBits() < kInfinityBits; }
  [[nodiscard]] constexpr std::uint32_t MagnitudeBits() const { return bits_ & ~kSignBit; }

  /// An integer that sorts as the number does. NaNs lie beyond the infinities, which makes the order total.
  [[nodiscard]] constexpr std::int32_t Rank() const {
    const auto magnitude = static_cast<std::int32_t>(MagnitudeBits());
    return (bits_ & kSignBit) != 0 ? -magnitude : magnitude;
  }

  friend constexpr bool operator==(SoftFloat a, SoftFloat b) { return a.Rank() == b.Rank() && !a.IsNaN(); }
  friend constexpr std::partial_ordering operator<=>(SoftFloat a, SoftFloat b) {
    return a.IsNaN() || b.IsNaN() ? std::partial_ordering::unordered : a.Rank() <=> b.Rank();
  }

 private:
  std::uint32_t bits_ = 0;
};

[[nodiscard]] SoftFloat operator+(SoftFloat a, SoftFloat b);
[[nodiscard]] SoftFloat operator*(SoftFloat a, SoftFloat b);
[[nodiscard]] SoftFloat operator/(SoftFloat a, SoftFloat b);
[[nodiscard]] SoftFloat Sqrt(SoftFloat value);

[[nodiscard]] constexpr SoftFloat operator-(SoftFloat a) { return SoftFloat::FromBits(a.Bits() ^ SoftFloat::kSignBit); }
[[nodiscard]] inline SoftFloat operator-(SoftFloat a, SoftFloat b) { return a + -b; }

inline SoftFloat& operator+=(SoftFloat& a, SoftFloat b) { return a = a + b; }
inline SoftFloat& operator-=(SoftFloat& a, SoftFloat b) { return a = a - b; }
inline SoftFloat& operator*=(SoftFloat& a, SoftFloat b) { return a = a * b; }
inline SoftFloat& operator/=(SoftFloat& a, SoftFloat b) { return a = a / b; }

[[nodiscard]] constexpr SoftFloat Abs(SoftFloat value) { return SoftFloat::FromBits(value.MagnitudeBits()); }

/// Both prefer a number to a NaN.
[[nodiscard]] constexpr SoftFloat Min(SoftFloat a, SoftFloat b) { return b.IsNaN() || a < b ? a : b; }
[[nodiscard]] constexpr SoftFloat Max(SoftFloat a, SoftFloat b) { return b.IsNaN() || a > b ? a : b; }

[[nodiscard]] constexpr SoftFloat Clamp(SoftFloat value, SoftFloat low, SoftFloat high) {
  return Max(Min(value, high), low);
}
