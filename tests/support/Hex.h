#pragma once

#include <fmt/format.h>

#include <sstream>
#include <string>

#include "platform/base/Bytes.h"

namespace Testing {

/// The bytes of a text such as "01 FF 2C".
[[nodiscard]] inline Bytes Hex(const std::string& text) {
  std::istringstream words(text);
  Bytes bytes;
  for (unsigned byte = 0; words >> std::hex >> byte;) bytes.push_back(static_cast<std::uint8_t>(byte));
  return bytes;
}

[[nodiscard]] inline std::string ToHex(ByteView bytes) { return fmt::format("{:02X}", fmt::join(bytes, " ")); }

}  // namespace Testing
