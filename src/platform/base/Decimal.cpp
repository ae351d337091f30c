/*
 * Turns text into a 96-bit integer with a decimal scale and back, by long multiplication and
 * division over three 32-bit words. Parsing goes through a `Numeral`, which holds all the digits,
 * so that `AtScale` can try one scale after another on unrounded input. Printing and comparing
 * peel digits off a copy with `TakeLastDigit`.
 */
#include "platform/base/Decimal.h"

#include <algorithm>
#include <charconv>

#include "platform/base/Errors.h"

namespace {

/// No 96-bit integer has more.
constexpr int kMaxDigits = 29;

std::uint32_t Flags(bool negative, int scale) {
  return static_cast<std::uint32_t>(negative) << 31 | static_cast<std::uint32_t>(scale) << 16;
}

/// integer = integer × factor + addend; false when that needs more than 96 bits.
bool MultiplyAdd(Decimal& value, std::uint32_t factor, std::uint32_t addend) {
  // The carry cannot overflow: a full word times a full factor plus a 32-bit carry still fits 64
  // bits. On failure the value has already been overwritten with the truncated result, so callers
  // drop it.
  std::uint64_t carry = addend;
  for (std::uint32_t* word : {&value.low, &value.middle, &value.high}) {
    carry += std::uint64_t{*word} * factor;
    *word = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  return carry == 0;
}

/// Divides the integer by ten and returns the remainder.
int TakeLastDigit(Decimal& value) {
  std::uint64_t rest = 0;
  // Long division from the high word down. The remainder stays below 10, so each quotient fits its
  // 32-bit word.
  for (std::uint32_t* word : {&value.high, &value.middle, &value.low}) {
    rest = rest << 32 | *word;
    *word = static_cast<std::uint32_t>(rest / 10);
    rest %= 10;
  }
  return static_cast<int>(rest);
}

Decimal WithoutTrailingZeros(Decimal value) {
  // Drops sign and scale too, so that -0.00 and 0 become the same value.
  if (value.IsZero()) return {};
  int scale = value.Scale();
  // The division is tried on a copy, and `value` takes it over only if the digit was 0: 150 at
  // scale 2 becomes 15 at scale 1, and the 5 then stops the loop.
  for (Decimal shorter = value; scale > 0 && TakeLastDigit(shorter) == 0; --scale) value = shorter;
  value.flags = Flags(value.IsNegative(), scale);
  return value;
}

/// `digits` ÷ 10^`scale`, of any length.
struct Numeral {
  bool negative = false;
  std::string digits;
  // Negative when the exponent outweighs the places: "1.5e3" gives digits 15 and scale -2.
  std::int64_t scale = 0;
};

bool TakeSign(std::string_view& text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  return negative;
}

std::string_view TakeDigits(std::string_view& text) {
  const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789"));
  text.remove_prefix(digits.size());
  return digits;
}

std::optional<int> ReadExponent(std::string_view text) {
  if (text.empty()) return 0;
  if (text.front() != 'e' && text.front() != 'E') return std::nullopt;
  text.remove_prefix(1);
  const bool negative = TakeSign(text);
  const std::string_view digits = TakeDigits(text);
  int exponent = 0;
  // An "e" with no digits after it fails here, as does an exponent too large for an int.
  if (!text.empty() || std::from_chars(digits.begin(), digits.end(), exponent).ec != std::errc()) return std::nullopt;
  return negative ? -exponent : exponent;
}

std::optional<Numeral> ReadNumeral(std::string_view text) {
  Numeral numeral{.negative = TakeSign(text), .digits = std::string(TakeDigits(text))};
  if (text.starts_with('.')) {
    text.remove_prefix(1);
    const std::string_view places = TakeDigits(text);
    numeral.digits += places;
    numeral.scale = std::ssize(places);
  }
  const auto exponent = ReadExponent(text);
  if (numeral.digits.empty() || !exponent) return std::nullopt;
  numeral.scale -= *exponent;
  // Comes after the check for missing digits, since a zero loses all of its digits here and is
  // still a number. `AtScale` relies on a nonzero first digit.
  numeral.digits.erase(0, numeral.digits.find_first_not_of('0'));
  return numeral;
}

bool RoundsUp(std::string_view dropped, bool odd) {
  if (dropped.empty() || dropped.front() < '5') return false;
  return dropped.front() > '5' || odd || dropped.find_first_not_of('0', 1) != std::string_view::npos;
}

/// The numeral rounded to `scale` places; empty when that does not fit.
std::optional<Decimal> AtScale(const Numeral& numeral, int scale) {
  Decimal value{.flags = Flags(numeral.negative, scale)};
  const std::string_view digits = numeral.digits;
  // How many leading digits make up the integer at this scale: 12.345 at scale 2 keeps 5 - 3 + 2 =
  // 4. Below zero, even the first dropped place is a 0, so the result is zero.
  const std::int64_t length = std::ssize(digits) - numeral.scale + scale;
  if (digits.empty() || length < 0) return value;
  if (length > kMaxDigits) return std::nullopt;
  const auto kept = static_cast<std::size_t>(length);
  for (std::size_t i = 0; i < kept; ++i) {
    // Past the last digit, zeros fill up what a positive exponent asks for: 15 at scale -2 becomes
    // 1500.
    if (!MultiplyAdd(value, 10, i < digits.size() ? digits[i] - '0' : 0)) return std::nullopt;
  }
  // The low word alone tells whether the integer is odd. 12.345 at two places stays 12.34, while
  // 12.355 becomes 12.36.
  const bool up = RoundsUp(digits.substr(std::min(kept, digits.size())), value.low % 2 != 0);
  return !up || MultiplyAdd(value, 1, 1) ? std::optional(value) : std::nullopt;
}

}  // namespace

Decimal Decimal::FromInteger(std::int64_t units, int scale) {
  if (scale < 0 || scale > kMaxScale) throw ArgumentOutOfRangeError("scale");
  const auto bits = static_cast<std::uint64_t>(units);
  // Negated as unsigned, because the lowest 64-bit integer has no positive counterpart.
  const std::uint64_t magnitude = units < 0 ? 0 - bits : bits;
  return {.flags = Flags(units < 0, scale),
          .low = static_cast<std::uint32_t>(magnitude),
          .middle = static_cast<std::uint32_t>(magnitude >> 32)};
}

std::optional<Decimal> Decimal::TryParse(std::string_view text) {
  const auto numeral = ReadNumeral(text);
  if (!numeral) return std::nullopt;
  // Gives up one place at a time until the integer fits 96 bits. Each try rounds the original
  // digits, so nothing is rounded twice.
  for (auto scale = static_cast<int>(std::clamp<std::int64_t>(numeral->scale, 0, kMaxScale)); scale >= 0; --scale) {
    if (const auto value = AtScale(*numeral, scale)) return value;
  }
  return std::nullopt;
}

std::string Decimal::ToString() const {
  std::string text;
  Decimal rest = *this;
  // Writes the digits in reverse. Running through place `Scale()` even once the rest is zero
  // supplies the leading zeros: 5 at scale 2 gives "50.0", turned round to "0.05".
  for (int place = 0; place <= Scale() || !rest.IsZero(); ++place) {
    if (place == Scale() && place > 0) text += '.';
    text += static_cast<char>('0' + TakeLastDigit(rest));
  }
  if (IsNegative() && !IsZero()) text += '-';
  std::reverse(text.begin(), text.end());
  return text;
}

double Decimal::ToDouble() const {
  const std::string text = ToString();
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

bool Decimal::operator==(const Decimal& other) const {
  const Decimal a = WithoutTrailingZeros(*this);
  const Decimal b = WithoutTrailingZeros(other);
  return a.flags == b.flags && a.high == b.high && a.middle == b.middle && a.low == b.low;
}
