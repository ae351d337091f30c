#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/base/Bytes.h"

namespace Os {

/// The checksum of IP, UDP and ICMP headers (RFC 1071) over `parts` laid end to end, to be stored high byte first.
[[nodiscard]] inline std::uint16_t InternetChecksum(std::initializer_list<ByteView> parts) {
  std::uint64_t sum = 0;
  bool high = true;
  for (const ByteView part : parts) {
    for (const std::uint8_t byte : part) {
      sum += high ? std::uint64_t{byte} << 8 : byte;
      high = !high;
    }
  }
  while (sum > 0xFFFF) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

}  // namespace Os
