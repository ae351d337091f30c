#include "platform/base/Utf.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsAscii(std::string_view text) {
  unsigned char bits = 0;
  for (const char byte : text) bits |= static_cast<unsigned char>(byte);
  return bits < 0x80;
}

bool IsWellFormed(std::string_view text) { return IsAscii(text) || utf8::is_valid(text.begin(), text.end()); }

bool IsLeadSurrogate(char32_t unit) { return (unit & 0xFC00) == 0xD800; }
bool IsTrailSurrogate(char32_t unit) { return (unit & 0xFC00) == 0xDC00; }

char32_t TakeCodePoint(std::u16string_view& text) {
  const char32_t unit = text.front();
  text.remove_prefix(1);
  if (!IsLeadSurrogate(unit)) return IsTrailSurrogate(unit) ? kReplacement : unit;
  if (text.empty() || !IsTrailSurrogate(text.front())) return kReplacement;
  const char32_t trail = text.front();
  text.remove_prefix(1);
  return 0x10000 + ((unit & 0x3FF) << 10 | (trail & 0x3FF));
}

}  // namespace

std::u16string ToUtf16(std::string_view utf8) {
  if (!IsWellFormed(utf8)) return ToUtf16(ValidUtf8(utf8));
  std::u16string utf16(utf8.size(), u'\0');
  utf16.erase(utf8::unchecked::utf8to16(utf8.begin(), utf8.end(), utf16.begin()), utf16.end());
  return utf16;
}

std::u32string ToUtf32(std::string_view utf8) {
  if (!IsWellFormed(utf8)) return ToUtf32(ValidUtf8(utf8));
  std::u32string utf32;
  utf8::unchecked::utf8to32(utf8.begin(), utf8.end(), std::back_inserter(utf32));
  return utf32;
}

std::string ToUtf8(std::u16string_view utf16) {
  std::string text;
  text.reserve(utf16.size());
  while (!utf16.empty()) utf8::unchecked::append(TakeCodePoint(utf16), std::back_inserter(text));
  return text;
}

std::string ValidUtf8(std::string_view bytes) {
  if (IsWellFormed(bytes)) return std::string(bytes);
  std::string text;
  utf8::replace_invalid(bytes.begin(), bytes.end(), std::back_inserter(text), kReplacement);
  return text;
}

std::size_t Utf16Length(std::string_view utf8) {
  if (IsAscii(utf8)) return utf8.size();
  if (!IsWellFormed(utf8)) return Utf16Length(ValidUtf8(utf8));
  const auto startsCodePoint = [](unsigned char byte) { return (byte & 0xC0) != 0x80; };
  const auto startsPair = [](unsigned char byte) { return byte >= 0xF0; };
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), startsCodePoint) +
                                  std::count_if(utf8.begin(), utf8.end(), startsPair));
}

bool OrdinalLess(std::string_view a, std::string_view b) { return ToUtf16(a) < ToUtf16(b); }
