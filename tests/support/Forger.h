#pragma once

#include "platform/os/Socket.h"
#include "support/WirePeer.h"

namespace Testing {

/// Sends datagrams to 127.0.0.1 in the name of any of its ports, as anyone on the way to a server may. It writes the
/// headers itself and shares no code with the server. Its raw socket needs the CAP_NET_RAW privilege.
class Forger {
 public:
  Forger() { socket_.SetHeaderIncluded(true); }

  void Send(std::uint16_t fromPort, std::uint16_t toPort, const Bytes& payload) {
    const auto bigEndian = [](std::uint16_t value) {
      return Pack(static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
    };
    const auto udpBytes = static_cast<std::uint16_t>(8 + payload.size());
    const Bytes loopback = {127, 0, 0, 1};
    // The system fills in the IP header's length, identification and checksum; a UDP checksum of 0 is none.
    const Bytes ip = Pack(Bytes{0x45, 0, 0, 0, 0, 0, 0x40, 0, 64, 17, 0, 0}, loopback, loopback);
    const Bytes packet = Pack(ip, bigEndian(fromPort), bigEndian(toPort), bigEndian(udpBytes), Bytes{0, 0}, payload);
    while (socket_.SendTo(packet, {Os::IpAddress::Loopback(), toPort}) == 0) {
      (void)socket_.WaitWritable(std::chrono::seconds(1));
    }
  }

 private:
  Os::Socket socket_{Os::SocketKind::RawUdp};
};

}  // namespace Testing
