#include "platform/physics/SoftFloat.h"

#include <algorithm>
#include <limits>

namespace {

using std::uint32_t;
using std::uint64_t;

constexpr uint32_t kSignBit = SoftFloat::kSignBit;
constexpr int kFractionBits = 23;
constexpr uint32_t kLeadingOne = 1U << kFractionBits;
constexpr int kBias = 127;
constexpr int kLargestExponent = 254;

/// An unrounded result has its leading one at this bit, which leaves one above for the carry of rounding.
constexpr int kWideTop = 62;
constexpr int kRoundedOffBits = kWideTop - kFractionBits;

/// The magnitude significand × 2^(exponent − 150), with the significand's leading one at bit 23.
struct Unpacked {
  int exponent;
  uint64_t significand;
};

constexpr bool IsNormal(SoftFloat value) {
  return value.MagnitudeBits() - kLeadingOne < SoftFloat::kInfinityBits - kLeadingOne;
}

constexpr Unpacked UnpackNormal(SoftFloat value) {
  return {static_cast<int>(value.MagnitudeBits() >> kFractionBits), (value.Bits() & (kLeadingOne - 1)) | kLeadingOne};
}

/// For any finite value but zero. A subnormal gets an exponent below 1.
constexpr Unpacked Unpack(SoftFloat value) {
  if (IsNormal(value)) return UnpackNormal(value);
  const int shift = std::countl_zero(value.MagnitudeBits()) - std::countl_zero(kLeadingOne);
  return {1 - shift, value.MagnitudeBits() << shift};
}

constexpr uint32_t SignOf(SoftFloat value) { return value.Bits() & kSignBit; }
constexpr SoftFloat SignedZero(uint32_t sign) { return SoftFloat::FromBits(sign); }
constexpr SoftFloat SignedInfinity(uint32_t sign) { return SoftFloat::FromBits(sign | SoftFloat::kInfinityBits); }

/// The leading one is added into the exponent field, so a carry out of the fraction needs no case of its own.
constexpr SoftFloat RoundInRange(uint32_t sign, int exponent, uint64_t wide) {
  constexpr uint64_t kJustBelowHalf = (uint64_t{1} << (kRoundedOffBits - 1)) - 1;
  const uint64_t odd = (wide >> kRoundedOffBits) & 1;
  const auto significand = static_cast<uint32_t>((wide + kJustBelowHalf + odd) >> kRoundedOffBits);
  return SoftFloat::FromBits(sign + (static_cast<uint32_t>(exponent - 1) << kFractionBits) + significand);
}

[[gnu::noinline]] SoftFloat RoundOutOfRange(uint32_t sign, int exponent, uint64_t wide) {
  if (exponent > kLargestExponent) return SignedInfinity(sign);
  const int shift = std::min(1 - exponent, 63);
  const bool inexact = (wide << (64 - shift)) != 0;
  return RoundInRange(sign, 1, (wide >> shift) | uint64_t{inexact});
}

/// `wide` has its leading one at `kWideTop`, and its lowest bit set if anything was lost below it.
inline SoftFloat Round(uint32_t sign, int exponent, uint64_t wide) {
  if (exponent < 1 || exponent > kLargestExponent) [[unlikely]]
    return RoundOutOfRange(sign, exponent, wide);
  return RoundInRange(sign, exponent, wide);
}

/// Rounds magnitude × 2^(exponent − 127), for a magnitude below 2^63.
inline SoftFloat Normalize(uint32_t sign, int exponent, uint64_t magnitude) {
  if (magnitude == 0) return SoftFloat::Zero();
  const int top = 63 - std::countl_zero(magnitude);
  return Round(sign, exponent + top, magnitude << (kWideTop - top));
}

/// The signs are data that no branch predictor can learn, so they select by masks. An addend that is shifted by more
/// than the guard bits is below 1/256 of the last place, where the bits that it loses cannot change the rounding.
inline SoftFloat AddMagnitudes(uint32_t sign, bool subtract, Unpacked large, Unpacked small) {
  constexpr int kGuardBits = 32;
  const uint64_t aligned = (small.significand << kGuardBits) >> std::min(large.exponent - small.exponent, 63);
  const uint64_t negate = 0 - uint64_t{subtract};
  const uint64_t sum = (large.significand << kGuardBits) + ((aligned ^ negate) - negate);
  return Normalize(sign, large.exponent - kFractionBits - kGuardBits, sum);
}

[[gnu::noinline]] SoftFloat AddUnusual(SoftFloat large, SoftFloat small) {
  if (large.IsNaN()) return SoftFloat::NaN();
  if (!large.IsFinite()) return large == -small ? SoftFloat::NaN() : large;
  if (small.IsZero()) return large;
  return AddMagnitudes(SignOf(large), SignOf(large) != SignOf(small), Unpack(large), Unpack(small));
}

inline SoftFloat MultiplyMagnitudes(uint32_t sign, Unpacked a, Unpacked b) {
  constexpr int kProductTop = 2 * kFractionBits;
  const uint64_t product = a.significand * b.significand;
  const int carry = static_cast<int>(product >> (kProductTop + 1));
  return Round(sign, a.exponent + b.exponent - kBias + carry, product << (kWideTop - kProductTop - carry));
}

[[gnu::noinline]] SoftFloat MultiplyUnusual(uint32_t sign, SoftFloat a, SoftFloat b) {
  if (a.IsNaN() || b.IsNaN() || a.IsZero() || b.IsZero()) return SoftFloat::NaN();
  if (!a.IsFinite() || !b.IsFinite()) return SignedInfinity(sign);
  return MultiplyMagnitudes(sign, Unpack(a), Unpack(b));
}

/// The square root rounded down, for a value in [2^50, 2^52). Newton's steps come down on the root from the tangent at
/// the middle of the range, which is within 9 %; three of them leave at most one too many.
uint64_t IntegerRoot(uint64_t value) {
  constexpr uint64_t kMiddleRoot = 3 << 24;
  uint64_t root = (kMiddleRoot + value / kMiddleRoot) / 2;
  for (int i = 0; i < 3; ++i) root = (root + value / root) / 2;
  return root * root > value ? root - 1 : root;
}

/// Drops the fraction. A magnitude of 2^32 or more comes back as some such magnitude.
std::int64_t Truncate(SoftFloat value) {
  if (value.IsNaN() || Abs(value) < SoftFloat::One()) return 0;
  const auto [exponent, significand] = UnpackNormal(value);
  const auto whole = static_cast<std::int64_t>((significand << std::min(exponent - kBias, 32)) >> kFractionBits);
  return SignOf(value) != 0 ? -whole : whole;
}

template <class Integer>
Integer Saturate(std::int64_t value) {
  using Limits = std::numeric_limits<Integer>;
  return static_cast<Integer>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

}  // namespace

SoftFloat::SoftFloat(std::int32_t value)
    : SoftFloat(Normalize(value < 0 ? kSignBit : 0, kBias, value < 0 ? -std::int64_t{value} : value)) {}

SoftFloat::SoftFloat(std::uint32_t value) : SoftFloat(Normalize(0, kBias, value)) {}

std::int32_t SoftFloat::ToInt32() const { return Saturate<std::int32_t>(Truncate(*this)); }

std::uint32_t SoftFloat::ToUInt32() const { return Saturate<std::uint32_t>(Truncate(*this)); }

SoftFloat operator+(SoftFloat a, SoftFloat b) {
  const uint32_t difference = a.Bits() ^ b.Bits();
  const uint32_t swap = difference & (0 - uint32_t{a.MagnitudeBits() < b.MagnitudeBits()});
  const auto large = SoftFloat::FromBits(a.Bits() ^ swap);
  const auto small = SoftFloat::FromBits(b.Bits() ^ swap);
  if (small.MagnitudeBits() >= kLeadingOne && large.IsFinite()) [[likely]] {
    return AddMagnitudes(SignOf(large), (difference & kSignBit) != 0, UnpackNormal(large), UnpackNormal(small));
  }
  if (small.IsZero() && large.IsFinite()) return large.IsZero() ? SignedZero(a.Bits() & b.Bits()) : large;
  return AddUnusual(large, small);
}

SoftFloat operator*(SoftFloat a, SoftFloat b) {
  const uint32_t sign = SignOf(a) ^ SignOf(b);
  if (IsNormal(a) && IsNormal(b)) [[likely]]
    return MultiplyMagnitudes(sign, UnpackNormal(a), UnpackNormal(b));
  if ((a.IsZero() && b.IsFinite()) || (b.IsZero() && a.IsFinite())) return SignedZero(sign);
  return MultiplyUnusual(sign, a, b);
}

SoftFloat operator/(SoftFloat a, SoftFloat b) {
  const uint32_t sign = SignOf(a) ^ SignOf(b);
  if (a.IsNaN() || b.IsNaN()) return SoftFloat::NaN();
  if (!a.IsFinite()) return b.IsFinite() ? SignedInfinity(sign) : SoftFloat::NaN();
  if (b.IsZero()) return a.IsZero() ? SoftFloat::NaN() : SignedInfinity(sign);
  if (a.IsZero() || !b.IsFinite()) return SignedZero(sign);

  constexpr int kQuotientBits = 30;
  const Unpacked top = Unpack(a);
  const Unpacked bottom = Unpack(b);
  const uint64_t dividend = top.significand << kQuotientBits;
  const bool inexact = dividend % bottom.significand != 0;
  const uint64_t quotient = (dividend / bottom.significand) | uint64_t{inexact};
  return Normalize(sign, top.exponent - bottom.exponent + kBias - kQuotientBits, quotient);
}

SoftFloat Sqrt(SoftFloat value) {
  if (value.IsZero() || value == SoftFloat::Infinity()) return value;
  if (value.IsNaN() || SignOf(value) != 0) return SoftFloat::NaN();

  constexpr int kRootTop = 25;
  const auto [exponent, significand] = Unpack(value);
  const int power = exponent - kBias;
  const uint64_t square = significand << (2 * kRootTop - kFractionBits + (power & 1));
  const uint64_t root = IntegerRoot(square);
  const bool inexact = root * root != square;
  return Round(0, (power >> 1) + kBias, (root << (kWideTop - kRootTop)) | uint64_t{inexact});
}
