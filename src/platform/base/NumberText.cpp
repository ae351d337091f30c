/*
 * Converts numbers to text through fmt and text to values through `std::from_chars`. Each `Read`
 * overload reports an error code, which `ParseText` turns into an exception and `TryParseText`
 * into an empty result.
 */
#include "platform/base/NumberText.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>

#include "platform/base/Errors.h"
#include "platform/base/Text.h"
#include "platform/base/Utf.h"

namespace {

constexpr std::errc kOk{};
constexpr std::errc kMalformed = std::errc::invalid_argument;
constexpr std::errc kOutOfRange = std::errc::result_out_of_range;

template <std::floating_point T>
std::string ShortestText(T value) {
  // NaN and the infinities are spelled out here because fmt would write "nan" and "inf".
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  std::string text = fmt::format("{}", value);
  std::replace(text.begin(), text.end(), 'e', 'E');
  return text;
}

template <class T>
std::errc ReadWhole(std::string_view text, T& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Anything left over makes the text malformed, even if the number before it was also out of
  // range. On an error from `from_chars`, `value` keeps what it held.
  return end == text.data() + text.size() ? error : kMalformed;
}

/// Without the white space and the plus sign, which `from_chars` does not take.
std::string_view Bare(std::string_view text) {
  text = Trim(text);
  // "+-5" keeps its plus so that `from_chars` refuses it; without the plus it would pass as -5.
  return text.starts_with('+') && !text.starts_with("+-") ? text.substr(1) : text;
}

std::errc Read(std::string_view text, bool& value) {
  value = EqualsIgnoreCase(Trim(text), "True");
  return value || EqualsIgnoreCase(Trim(text), "False") ? kOk : kMalformed;
}

std::errc Read(std::string_view text, char16_t& value) {
  const std::u16string units = ToUtf16(text);
  // Reading unit 0 of an empty string is defined and gives the terminator; the size check then
  // rejects it. White space is not trimmed, since a single space is a valid character.
  value = units[0];
  return units.size() == 1 ? kOk : kMalformed;
}

template <std::integral T>
std::errc Read(std::string_view text, T& value) {
  text = Bare(text);
  // `from_chars` takes no minus for unsigned types, so the rest is read without it: "-0" is 0,
  // "-5" is out of range rather than malformed.
  if (std::signed_integral<T> || !text.starts_with('-')) return ReadWhole(text, value);
  const std::errc error = ReadWhole(text.substr(1), value);
  return error == kOk && value != 0 ? kOutOfRange : error;
}

/// For a well-formed numeral that is out of range: whether it is too near to zero rather than too far from it.
bool IsTiny(std::string_view numeral) {
  const std::size_t exponentAt = std::min(numeral.find_first_of("eE"), numeral.size());
  const auto pointAt = static_cast<double>(std::min(numeral.find('.'), exponentAt));
  const auto firstDigitAt = static_cast<double>(numeral.find_first_of("123456789"));
  double exponent = 0;
  if (exponentAt < numeral.size()) ReadWhole(Bare(numeral.substr(exponentAt + 1)), exponent);
  // Estimates the power of ten from where the first nonzero digit stands relative to the point.
  // "1e-400" gives 1 - 0 - 400, which is tiny; "1e400" gives 401, which is not.
  return pointAt - firstDigitAt + exponent < 0;
}

template <std::floating_point T>
std::errc Read(std::string_view text, T& value) {
  text = Bare(text);
  const std::errc error = ReadWhole(text, value);
  if (error != kOutOfRange || !IsTiny(text)) return error;
  // A number too close to zero for the type reads as zero and keeps its sign.
  value = text.starts_with('-') ? -T{} : T{};
  return kOk;
}

}  // namespace

std::string FloatText(float value) { return ShortestText(value); }
std::string FloatText(double value) { return ShortestText(value); }

std::string FixedText(double value, int places) {
  if (!std::isfinite(value)) return FloatText(value);
  std::string text = fmt::format("{:.{}f}", value, places);
  // Only zeros are left after rounding, as when -0.001 at two places gives "-0.00"; the minus
  // goes.
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

template <class T>
T ParseText(std::string_view text) {
  T value{};
  const std::errc error = Read(text, value);
  if (error == kOutOfRange) throw OverflowError("The number is too large or too small for its type.");
  if (error != kOk) throw FormatError("The text is not a value of the type asked for.");
  return value;
}

template <class T>
std::optional<T> TryParseText(std::string_view text) {
  T value{};
  return Read(text, value) == kOk ? std::optional(value) : std::nullopt;
}

// The templates are defined in this source file, so other files can link only against the types
// instantiated below. `long` and `long long` are distinct types even where their sizes match,
// hence both.
#define VORTELLA_PARSES(T)                   \
  template T ParseText<T>(std::string_view); \
  template std::optional<T> TryParseText<T>(std::string_view)

VORTELLA_PARSES(bool);
VORTELLA_PARSES(char16_t);
VORTELLA_PARSES(signed char);
VORTELLA_PARSES(unsigned char);
VORTELLA_PARSES(short);
VORTELLA_PARSES(unsigned short);
VORTELLA_PARSES(int);
VORTELLA_PARSES(unsigned);
VORTELLA_PARSES(long);
VORTELLA_PARSES(unsigned long);
VORTELLA_PARSES(long long);
VORTELLA_PARSES(unsigned long long);
VORTELLA_PARSES(float);
VORTELLA_PARSES(double);
