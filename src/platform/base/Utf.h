#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text may come from a peer, so nothing here fails: what is not well formed becomes U+FFFD.

[[nodiscard]] std::u16string ToUtf16(std::string_view utf8);
[[nodiscard]] std::u32string ToUtf32(std::string_view utf8);
[[nodiscard]] std::string ToUtf8(std::u16string_view utf16);

/// The same text, made well formed.
[[nodiscard]] std::string ValidUtf8(std::string_view bytes);

/// The length of `ToUtf16(utf8)`, without making it.
[[nodiscard]] std::size_t Utf16Length(std::string_view utf8);

/// Orders by UTF-16 code unit, which differs from the order of the bytes beyond U+FFFF.
[[nodiscard]] bool OrdinalLess(std::string_view a, std::string_view b);
