/*
 * Turns floats and bytes into text for a short format such as "F2". Both public functions split
 * the format into a letter and an optional precision, then switch on the letter; bytes add decimal
 * and hexadecimal forms and hand other letters to the float path.
 */
#include "net/protocol/Floats.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/base/Errors.h"
#include "platform/base/NumberText.h"

namespace Net::Floats {
namespace {

struct NumberFormat {
  char letter = 'G';
  std::optional<std::uint8_t> precision;
};

FormatError UnknownFormat(std::string_view format) {
  return FormatError(fmt::format("Unknown number format \"{}\"", format));
}

NumberFormat Parse(std::string_view format) {
  if (format.empty()) return {};
  if (format.size() == 1) return {format[0]};
  std::uint8_t precision = 0;
  const char* end = format.data() + format.size();
  // At most two digits can follow the letter, so the number is 99 at most and fits. Parsing that
  // stops before `end`, as in "F2x", is an error.
  if (format.size() > 3 || std::from_chars(format.data() + 1, end, precision).ptr != end) throw UnknownFormat(format);
  return {format[0], precision};
}

}  // namespace

std::string Format(float value, std::string_view format) {
  const auto [letter, precision] = Parse(format);
  if (!std::isfinite(value)) return FloatText(value);
  switch (letter) {
    case 'F':
    case 'f':
      return FixedText(value, precision.value_or(2));
    case 'E':
    case 'e':
      return fmt::format("{:.{}E}", value, precision.value_or(6));
    case 'G':
    case 'g':
      return precision ? fmt::format("{:.{}G}", value, *precision) : FloatText(value);
    default:
      throw UnknownFormat(format);
  }
}

std::string FormatByte(std::uint8_t value, std::string_view format) {
  const auto [letter, precision] = Parse(format);
  switch (letter) {
    case 'D':
    case 'd':
      // The precision is a least width, filled with zeros: "D3" turns 7 into 007, and a bare "D"
      // gives 7.
      return fmt::format("{:0{}}", value, precision.value_or(1));
    case 'X':
      return fmt::format("{:0{}X}", value, precision.value_or(1));
    case 'x':
      return fmt::format("{:0{}x}", value, precision.value_or(1));
    default:
      return Format(value, format);
  }
}

}  // namespace Net::Floats
