#pragma once

#include <optional>
#include <string>
#include <string_view>

// Numbers as text and back. Nothing here depends on the locale.

/// The shortest text that reads back as the same value: "150", "0.1", "1E+20", "NaN", "-Infinity".
[[nodiscard]] std::string FloatText(float value);
[[nodiscard]] std::string FloatText(double value);

/// With exactly `places` digits after the point: "-2.50". What rounds to zero has no sign.
[[nodiscard]] std::string FixedText(double value, int places);

/// Reads a bool ("True" or "False" in any case), a char16_t (a text of one code unit), an integer of 8 to 64 bits, a
/// float or a double. A number may have a sign and white space around it. Raises `FormatError`, or `OverflowError` for
/// a number that `T` cannot hold.
template <class T>
[[nodiscard]] T ParseText(std::string_view text);

/// Empty where `ParseText` raises.
template <class T>
[[nodiscard]] std::optional<T> TryParseText(std::string_view text);
