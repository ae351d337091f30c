#include "net/server/RawPlayer.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstddef>

namespace Net::Server {
namespace {

static_assert(sizeof(IPHeader) == 24);

using Layout = IPHeader;

/// Exchanges the field at `offset` with the one of the same width that follows it.
void SwapWithNext(std::span<std::uint8_t> header, std::size_t offset, std::size_t width) {
  std::ranges::swap_ranges(header.subspan(offset, width), header.subspan(offset + width, width));
}

}  // namespace

std::string IPHeader::ToString() const {
  return fmt::format("源地址:{0}:{1} 目的地:{2}:{3}", Os::IpAddress::FromLittleEndian(ip_srcaddr).ToString(), srcPort,
                     Os::IpAddress::FromLittleEndian(ip_destaddr).ToString(), dstPort);
}

void RawPlayer::SetReplyHeader(ByteView firstPacket) {
  std::ranges::copy(firstPacket.first(IPHeader.size()), IPHeader.begin());
  SwapWithNext(IPHeader, offsetof(Layout, ip_srcaddr), sizeof(Layout::ip_srcaddr));
  SwapWithNext(IPHeader, offsetof(Layout, srcPort), sizeof(Layout::srcPort));
}

Bytes RawPlayer::WithReplyHeader(ByteView payload) const {
  Bytes packet(IPHeader.size() + payload.size());
  std::ranges::copy(payload, std::ranges::copy(IPHeader, packet.begin()).out);
  Wire::SealRawHeaders(packet);
  return packet;
}

}  // namespace Net::Server
