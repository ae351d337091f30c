#pragma once

#include <string>
#include <string_view>

/// Resolves the escapes of regular expressions: \n, \t, \r, \f, \v, \a and \e, \x41, \u0041, \cA and \101. A backslash
/// before any other character gives that character. Throws `ArgumentError` for an escape that is cut short.
[[nodiscard]] std::string Unescape(std::string_view text);
