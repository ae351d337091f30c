/*
 * Converts between float colours, byte colours and hexadecimal text, where parsing takes a text as
 * a whole or not at all.
 */
#include "platform/math/Color.h"

#include <fmt/core.h>

#include <array>
#include <charconv>
#include <cmath>

namespace Host {
namespace {

std::uint8_t ToByte(float component) {
  // NaN is caught first because rounding it to an integer has no defined value. 0.5 gives 127.5,
  // which rounds to 128.
  return std::isnan(component) ? 0 : static_cast<std::uint8_t>(std::lround(Clamp01(component) * 255));
}

/// One digit stands for itself twice.
std::optional<std::uint8_t> ParseChannel(std::string_view digits) {
  std::uint8_t value = 0;
  const char* end = digits.data() + digits.size();
  // Parsing must consume all the digits, so "1G" is rejected although it begins well.
  if (std::from_chars(digits.data(), end, value, 16).ptr != end) return std::nullopt;
  // "A" becomes 0xA * 0x11 = 0xAA, so "F" reaches the full 255.
  return digits.size() == 1 ? static_cast<std::uint8_t>(value * 0x11) : value;
}

}  // namespace

Color ToColor(const Color32& color) { return {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f}; }

Color32 ToColor32(const Color& color) { return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}; }

std::optional<Color32> ParseHtmlColor(std::string_view text) {
  if (!text.starts_with('#')) return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;

  // Three or four digits mean one per channel, otherwise two. "#F80" gives 255, 136 and 0, and
  // alpha keeps its preset 255.
  const std::size_t width = text.size() <= 4 ? 1 : 2;
  std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
  for (std::size_t i = 0; i < text.size() / width; ++i) {
    const auto channel = ParseChannel(text.substr(i * width, width));
    if (!channel) return std::nullopt;
    channels[i] = *channel;
  }
  return Color32{channels[0], channels[1], channels[2], channels[3]};
}

std::string ToHexRgb(const Color32& color) { return fmt::format("{:02X}{:02X}{:02X}", color.r, color.g, color.b); }

std::string ToHexRgba(const Color32& color) { return fmt::format("{}{:02X}", ToHexRgb(color), color.a); }

}  // namespace Host
