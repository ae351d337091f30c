#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "net/server/NetPlayer.h"
#include "net/wire/RawHeaders.h"

namespace Net::Server {

/// The first 24 bytes of a UDP packet without IP options. The fields are in network byte order, as they arrived.
struct IPHeader {
  std::uint8_t ip_verlen;
  std::uint8_t ip_tos;
  std::uint16_t ip_totallength;
  std::uint16_t ip_id;
  std::uint16_t ip_offset;
  std::uint8_t ip_ttl;
  std::uint8_t ip_protocol;
  std::uint16_t ip_checksum;
  std::uint32_t ip_srcaddr;
  std::uint32_t ip_destaddr;
  std::uint16_t srcPort;
  std::uint16_t dstPort;

  [[nodiscard]] std::string ToString() const;
};

class RawPlayer : public NetPlayer {
 public:
  using NetPlayer::NetPlayer;

  /// The headers of the player's first packet with source and destination exchanged. Fixed at admission.
  std::array<std::uint8_t, Wire::kRawHeaderBytes> IPHeader{};

  /// `firstPacket` begins with its IP and UDP headers.
  void SetReplyHeader(ByteView firstPacket);

  /// The whole IP packet that carries `payload` to the player, with true lengths and checksums.
  [[nodiscard]] Bytes WithReplyHeader(ByteView payload) const;
};

}  // namespace Net::Server
