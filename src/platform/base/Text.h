#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// These three return a view into `text`, without the given single-byte characters at its ends.
[[nodiscard]] std::string_view TrimStart(std::string_view text, std::string_view characters = kWhiteSpace);
[[nodiscard]] std::string_view TrimEnd(std::string_view text, std::string_view characters = kWhiteSpace);
[[nodiscard]] std::string_view Trim(std::string_view text, std::string_view characters = kWhiteSpace);

/// Views into `text`, empty pieces included: there is always one more piece than there are separators.
[[nodiscard]] std::vector<std::string_view> SplitText(std::string_view text, std::string_view separator);

[[nodiscard]] std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// Only the letters A to Z have a case here.
[[nodiscard]] bool EqualsIgnoreCase(std::string_view a, std::string_view b);
