#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/base/Bytes.h"

namespace Testing {

/// Words of a match report, in an order that a seed picks: gzip takes them to about a sixth, as it does a text.
[[nodiscard]] inline Bytes TextLike(std::size_t bytes, std::uint32_t seed = 1) {
  static constexpr std::array<std::string_view, 8> kWords = {"ball ", "goal ", "pass ",   "keeper ",
                                                             "shot ", "wide ", "corner ", "header "};
  Bytes text;
  while (text.size() < bytes) {
    seed = seed * 1664525 + 1013904223;
    const std::string_view word = kWords[seed >> 29];
    text.insert(text.end(), word.begin(), word.end());
    if ((seed >> 8) % 16 == 0) text.push_back(static_cast<std::uint8_t>('0' + (seed >> 12) % 10));
  }
  text.resize(bytes);
  return text;
}

}  // namespace Testing
