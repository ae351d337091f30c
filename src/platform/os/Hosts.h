#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/os/EndPoint.h"

namespace Os {

struct HostAddress {
  std::string text;
  /// Empty for an IPv6 address.
  std::optional<IpAddress> ipv4;
};

/// The addresses of a name or of an address in text form, in the resolver's order. Throws `SocketError`.
[[nodiscard]] std::vector<HostAddress> AddressesOf(const std::string& host);

/// The first IPv4 address of `host`, with `port`. Throws `SocketError`, or `ArgumentOutOfRangeError` for the port.
[[nodiscard]] EndPoint Resolve(const std::string& host, int port);

/// The name under which this machine's own addresses are looked up: the system's, until another is set.
[[nodiscard]] std::string OwnHostName();

/// Takes a name or an address. An empty one brings the system's back.
void SetOwnHostName(std::string name);

/// The local port of every TCP listener, then of every UDP socket, then of every TCP connection, repeats included.
[[nodiscard]] std::vector<int> PortsInUse();

}  // namespace Os
