#include "platform/os/EndPoint.h"

#include <fmt/core.h>

#include "platform/os/SocketAddress.h"

namespace Os {

std::optional<IpAddress> IpAddress::Parse(std::string_view text) {
  in_addr parsed{};
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  if (inet_pton(AF_INET, std::string(text).c_str(), &parsed) != 1) return std::nullopt;
  return IpAddress{ntohl(parsed.s_addr)};
}

IpAddress IpAddress::FromLittleEndian(std::uint32_t number) { return {__builtin_bswap32(number)}; }

std::uint32_t IpAddress::ToLittleEndian() const { return __builtin_bswap32(value); }

std::string IpAddress::ToString() const {
  return fmt::format("{}.{}.{}.{}", value >> 24, value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF);
}

std::string EndPoint::ToString() const { return fmt::format("{}:{}", address.ToString(), port); }

Bytes EndPoint::ToSocketAddress() const {
  const SocketAddress native(*this);
  return CopyOf({reinterpret_cast<const std::uint8_t*>(&native.address), SocketAddress::kBytes});
}

}  // namespace Os
