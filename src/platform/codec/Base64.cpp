#include "platform/codec/Base64.h"

#include <algorithm>

#include "platform/base/Errors.h"

namespace Codec::Base64 {
namespace {

constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

[[noreturn]] void ThrowMalformed() { throw FormatError("The text is not Base64."); }

}  // namespace

std::string Encode(ByteView bytes) {
  std::string text;
  for (std::size_t start = 0; start < bytes.size(); start += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - start);
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < count; ++i) group |= std::uint32_t{bytes[start + i]} << (16 - 8 * i);
    for (std::size_t i = 0; i < 4; ++i) text += i <= count ? kDigits[group >> (18 - 6 * i) & 63] : '=';
  }
  return text;
}

Bytes Decode(std::string_view text) {
  if (text.size() % 4 != 0) ThrowMalformed();
  for (int padding = 0; padding < 2 && text.ends_with('='); ++padding) text.remove_suffix(1);
  Bytes bytes;
  std::uint32_t pending = 0;
  int pendingBits = 0;
  for (const char digit : text) {
    const std::size_t value = kDigits.find(digit);
    if (value == std::string_view::npos) ThrowMalformed();
    pending = pending << 6 | static_cast<std::uint32_t>(value);
    pendingBits += 6;
    if (pendingBits >= 8) bytes.push_back(static_cast<std::uint8_t>(pending >> (pendingBits -= 8)));
  }
  return bytes;
}

}  // namespace Codec::Base64
