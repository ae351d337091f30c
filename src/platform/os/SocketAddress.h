#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>

#include "platform/os/EndPoint.h"

namespace Os {

/// An end point in the form that system calls take. Private to this library.
struct SocketAddress {
  static constexpr socklen_t kBytes = sizeof(sockaddr_in);

  SocketAddress() = default;
  explicit SocketAddress(const EndPoint& point) {
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(point.address.value);
    address.sin_port = htons(point.port);
  }

  [[nodiscard]] EndPoint ToEndPoint() const { return {{ntohl(address.sin_addr.s_addr)}, ntohs(address.sin_port)}; }
  [[nodiscard]] sockaddr* Pointer() { return reinterpret_cast<sockaddr*>(&address); }

  sockaddr_in address{};
};

}  // namespace Os
