/*
 * Walks through the text once, copying plain characters and replacing each escape by the character
 * it stands for. The `Take` functions share one view and remove from its front what they have
 * read, so the caller goes on right behind the escape.
 */
#include "game/shell/Unescape.h"

#include "platform/base/Errors.h"
#include "platform/base/Utf.h"

namespace {

[[noreturn]] void ThrowMalformed() { throw ArgumentError("The text has a malformed escape sequence.", "text"); }

char16_t Take(std::u16string_view& text) {
  if (text.empty()) ThrowMalformed();
  const char16_t first = text.front();
  text.remove_prefix(1);
  return first;
}

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c; }

// Needs exactly `digits` digits, of either case: "4a" gives 4 * 16 + 10 = 74. `TakeEscape` asks
// for four at most, which fit a `char16_t`.
char16_t TakeHex(std::u16string_view& text, int digits) {
  std::size_t value = 0;
  while (digits-- > 0) {
    const std::size_t digit = std::u16string_view(u"0123456789ABCDEF").find(Upper(Take(text)));
    if (digit == std::u16string_view::npos) ThrowMalformed();
    value = value * 16 + digit;
  }
  return static_cast<char16_t>(value);
}

bool StartsWithOctal(std::u16string_view text) { return !text.empty() && text[0] >= u'0' && text[0] <= u'7'; }

// Takes up to three digits: "101" gives 65, and "777" gives 511, which the mask cuts to 255.
char16_t TakeOctal(std::u16string_view& text) {
  int value = 0;
  for (int digits = 0; digits < 3 && StartsWithOctal(text); ++digits) value = value * 8 + (Take(text) - u'0');
  return static_cast<char16_t>(value & 0xFF);
}

char16_t TakeControl(std::u16string_view& text) {
  const char16_t letter = Upper(Take(text));
  if (letter < u'A' || letter > u'Z') ThrowMalformed();
  return static_cast<char16_t>(letter - u'A' + 1);
}

/// `text` begins after the backslash.
char16_t TakeEscape(std::u16string_view& text) {
  // Tested before anything is taken, since the first digit is already part of the value.
  if (StartsWithOctal(text)) return TakeOctal(text);
  const char16_t kind = Take(text);
  if (kind == u'x') return TakeHex(text, 2);
  if (kind == u'u') return TakeHex(text, 4);
  if (kind == u'c') return TakeControl(text);
  // The two strings run in parallel: `v` has index 4 in both.
  const std::size_t named = std::u16string_view(u"ntrfvae").find(kind);
  return named != std::u16string_view::npos ? u"\n\t\r\f\v\a\x1B"[named] : kind;
}

}  // namespace

std::string Unescape(std::string_view text) {
  // In UTF-16, so that two escapes can make up one character beyond U+FFFF.
  const std::u16string wide = ToUtf16(text);
  std::u16string result;
  for (std::u16string_view rest = wide; !rest.empty();) {
    const char16_t c = Take(rest);
    result += c == u'\\' ? TakeEscape(rest) : c;
  }
  return ToUtf8(result);
}
