#pragma once

#include <optional>

#include "platform/base/Bytes.h"
#include "platform/os/EndPoint.h"

/// The IPv4 and UDP headers that a raw socket sees in front of a datagram.
namespace Net::Wire {

inline constexpr std::size_t kRawHeaderBytes = 28;

struct RawDatagram {
  Os::EndPoint source;
  Os::EndPoint destination;
  ByteView payload;
};

/// Empty unless `packet` is one whole UDP datagram over IPv4, without IP options, whose lengths are true. Checksums are
/// not tested: a packet that never left the machine carries none that is finished.
[[nodiscard]] std::optional<RawDatagram> ParseRawDatagram(ByteView packet);

/// The whole packet, lengths and checksums included.
[[nodiscard]] Bytes PackRawDatagram(const RawDatagram& datagram);

/// Makes the lengths and checksums true, in a packet whose headers already hold everything else.
void SealRawHeaders(std::span<std::uint8_t> packet);

}  // namespace Net::Wire
