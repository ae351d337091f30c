#pragma once

#include <limits>

#include "containers/QueueSafe.h"
#include "net/protocol/RPCModel.h"
#include "net/wire/Packet.h"

namespace Net::Wire {

using ModelQueue = Share::QueueSafe<Share::RPCModel>;
using CallSerializer = FunctionRef<Bytes(const Share::RPCModel&)>;

inline constexpr int kMaxQueuedModels = 65535;

/// When a packet is sent before the queue is empty.
struct PacketLimits {
  [[nodiscard]] static PacketLimits Plain(std::size_t headBytes, bool isEthernet, int mtu, int packageLength) {
    return {headBytes, isEthernet ? static_cast<std::size_t>(mtu) : kLargePacketBytes, packageLength};
  }
  /// For reliable records on a stream, where the peer would refuse one huge packet of records that each fit.
  [[nodiscard]] static PacketLimits Stream(std::size_t headBytes) { return {headBytes, kLargePacketBytes}; }

  std::size_t headBytes;
  std::size_t packetBytes;
  int records = std::numeric_limits<int>::max();
  std::size_t headOffset = 0;  ///< What a raw socket puts in front of the head.
};

/// Appends up to `count` queued records to `body`, and stops after one marked `bigData`. A call that serializes to
/// nothing is left out; so is one whose serializer throws, which is logged.
void WriteBody(Bytes& body, ModelQueue& queue, int count, CallSerializer serialize);

/// The same into `packet`, which holds a head. Before a record that reaches a limit, `flush` is given the unsealed
/// packet so far, and the next one starts with the same head.
void WriteBody(Bytes& packet, ModelQueue& queue, int count, CallSerializer serialize, const PacketLimits& limits,
               FunctionRef<void(Bytes packet)> flush);

}  // namespace Net::Wire
