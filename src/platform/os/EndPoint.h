#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Bytes.h"

namespace Os {

/// An IPv4 address.
struct IpAddress {
  /// The first octet is the highest byte: 127.0.0.1 is 0x7F000001.
  std::uint32_t value = 0;

  static constexpr IpAddress Any() { return {0}; }
  static constexpr IpAddress Loopback() { return {0x7F000001}; }
  static constexpr IpAddress Broadcast() { return {0xFFFFFFFF}; }

  /// Empty unless `text` is four decimal octets.
  [[nodiscard]] static std::optional<IpAddress> Parse(std::string_view text);

  /// The number whose lowest byte is the first octet, which is how the protocol carries an address.
  [[nodiscard]] static IpAddress FromLittleEndian(std::uint32_t number);
  [[nodiscard]] std::uint32_t ToLittleEndian() const;

  [[nodiscard]] bool IsLoopback() const { return value >> 24 == 127; }
  [[nodiscard]] std::string ToString() const;

  auto operator<=>(const IpAddress&) const = default;
};

struct EndPoint {
  IpAddress address;
  std::uint16_t port = 0;

  /// "127.0.0.1:6666".
  [[nodiscard]] std::string ToString() const;

  /// The bytes of the system's own socket address.
  [[nodiscard]] Bytes ToSocketAddress() const;

  auto operator<=>(const EndPoint&) const = default;
};

}  // namespace Os

template <>
struct std::hash<Os::EndPoint> {
  std::size_t operator()(const Os::EndPoint& point) const noexcept {
    const std::uint64_t key = std::uint64_t{point.address.value} << 16 | point.port;
    return static_cast<std::size_t>(key * 0x9E3779B97F4A7C15 >> 32);
  }
};
