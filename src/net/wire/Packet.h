#pragma once

#include <optional>

#include "net/wire/CheckTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/FunctionRef.h"

namespace Net::Wire {

inline constexpr std::size_t kHeadBytes = 6;
/// The mixed transport's head ends in a user id.
inline constexpr std::size_t kMixedHeadBytes = 10;
inline constexpr std::size_t kMaxDatagramBytes = 65507;
/// The most that one read of a stream takes, at either end, also serving as a datagram buffer. With the default limits
/// a packet may take 50 reads after the one that brings its head: at this size they carry a body of 5 MiB, with a
/// quarter to spare for reads that come short.
inline constexpr std::size_t kStreamReadBytes = 128 << 10;
/// The size at which a packet is cut when the link's own limit does not apply.
inline constexpr std::size_t kLargePacketBytes = 50000;

struct PacketHead {
  std::int32_t bodyBytes = 0;
  std::uint8_t checkIndex = 0;
  std::uint8_t checkByte = 0;
  std::int32_t uid = 0;  ///< 0 in a head that has none.
};

/// Tests a head's check pair, and logs if it wants to.
using CheckPairTest = FunctionRef<bool(int index, std::uint8_t code)>;

/// Empty when `packet` is shorter than a head.
[[nodiscard]] std::optional<PacketHead> ParseHead(ByteView packet, std::size_t headBytes);

/// The body of a datagram that is exactly one packet with a good check pair; otherwise empty.
[[nodiscard]] std::optional<ByteView> OpenDatagram(ByteView datagram, std::size_t headBytes, CheckPairTest check);

/// Appends a six-byte head with a random check pair and the length left open. The mixed transport appends its user id.
void AppendHead(Bytes& packet, const CheckTable& table);

/// Fills in the length. With `compress`, a packet of more than 1000 bytes first has its body gzipped. The head lies
/// `headOffset` bytes into the packet, behind whatever a raw socket puts in front of it.
[[nodiscard]] Bytes SealPacket(Bytes packet, std::size_t headBytes, bool compress, std::size_t headOffset = 0);

/// A packet of one raw record with check index 0 and user id 0. Without a payload: a connect, quit or discovery frame.
[[nodiscard]] Bytes FixedFrame(std::uint8_t cmd, const CheckTable& table, std::size_t headBytes = kHeadBytes,
                               ByteView payload = {});

}  // namespace Net::Wire
