#include "net/wire/RawHeaders.h"

#include "net/wire/Fields.h"
#include "platform/os/InternetChecksum.h"

namespace Net::Wire {
namespace {

constexpr std::uint8_t kVersion4WithoutOptions = 0x45;
constexpr std::uint8_t kUdpProtocol = 17;
constexpr std::uint8_t kTimeToLive = 64;
constexpr std::uint16_t kFragmentBits = 0x3FFF;
constexpr std::size_t kIpHeaderBytes = 20;

/// Offsets from the start of the IP header.
enum Field : std::size_t {
  TotalLength = 2,
  Fragment = 6,
  TimeToLive = 8,
  Protocol = 9,
  IpChecksum = 10,
  SourceAddress = 12,
  DestinationAddress = 16,
  SourcePort = 20,
  DestinationPort = 22,
  UdpLength = 24,
  UdpChecksum = 26,
};

std::uint16_t ReadBigEndian(ByteView packet, Field field) {
  return static_cast<std::uint16_t>(packet[field] << 8 | packet[field + 1]);
}

void WriteBigEndian(std::span<std::uint8_t> packet, Field field, std::size_t value) {
  packet[field] = static_cast<std::uint8_t>(value >> 8);
  packet[field + 1] = static_cast<std::uint8_t>(value);
}

Os::EndPoint ReadEndPoint(ByteView packet, Field address, Field port) {
  const std::uint32_t bits = ReadField<std::uint32_t>(packet, address).value_or(0);  // Inside the checked header.
  return {Os::IpAddress::FromLittleEndian(bits), ReadBigEndian(packet, port)};
}

void WriteEndPoint(std::span<std::uint8_t> packet, Field address, Field port, const Os::EndPoint& point) {
  WriteField(packet, address, point.address.ToLittleEndian());
  WriteBigEndian(packet, port, point.port);
}

std::uint16_t UdpChecksumOf(ByteView packet) {
  const std::uint8_t protocol[] = {0, kUdpProtocol};
  const std::uint16_t sum = Os::InternetChecksum(
      {packet.subspan(SourceAddress, 8), protocol, packet.subspan(UdpLength, 2), packet.subspan(kIpHeaderBytes)});
  return sum != 0 ? sum : 0xFFFF;  // 0 would mean that there is none.
}

}  // namespace

std::optional<RawDatagram> ParseRawDatagram(ByteView packet) {
  if (packet.size() < kRawHeaderBytes || packet[0] != kVersion4WithoutOptions || packet[Protocol] != kUdpProtocol ||
      (ReadBigEndian(packet, Fragment) & kFragmentBits) != 0 || ReadBigEndian(packet, TotalLength) != packet.size() ||
      ReadBigEndian(packet, UdpLength) != packet.size() - kIpHeaderBytes) {
    return std::nullopt;
  }
  return RawDatagram{ReadEndPoint(packet, SourceAddress, SourcePort),
                     ReadEndPoint(packet, DestinationAddress, DestinationPort), packet.subspan(kRawHeaderBytes)};
}

Bytes PackRawDatagram(const RawDatagram& datagram) {
  Bytes packet(kRawHeaderBytes);
  packet[0] = kVersion4WithoutOptions;
  packet[TimeToLive] = kTimeToLive;
  packet[Protocol] = kUdpProtocol;
  WriteEndPoint(packet, SourceAddress, SourcePort, datagram.source);
  WriteEndPoint(packet, DestinationAddress, DestinationPort, datagram.destination);
  AppendBytes(packet, datagram.payload);
  SealRawHeaders(packet);
  return packet;
}

void SealRawHeaders(std::span<std::uint8_t> packet) {
  WriteBigEndian(packet, TotalLength, packet.size());
  WriteBigEndian(packet, UdpLength, packet.size() - kIpHeaderBytes);
  WriteBigEndian(packet, IpChecksum, 0);
  WriteBigEndian(packet, UdpChecksum, 0);
  WriteBigEndian(packet, IpChecksum, Os::InternetChecksum({packet.first(kIpHeaderBytes)}));
  WriteBigEndian(packet, UdpChecksum, UdpChecksumOf(packet));
}

}  // namespace Net::Wire
