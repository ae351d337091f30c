#pragma once

#include <atomic>
#include <cstdint>

#include "net/wire/CheckTable.h"
#include "net/wire/RTOMode.h"
#include "net/wire/ReliableReceiver.h"

namespace Net::Wire {

/// The settings that a client and a server both have, with the same defaults. The atomic ones are read at each use.
struct ChannelSettings {
  /// Has to be the other end's table, and is set before starting or connecting.
  CheckTable CRCCode = kDefaultCheckTable;

  /// How many silent heartbeat passes it takes before the peer is probed.
  std::atomic<std::uint8_t> HeartLimit = 5;

  /// Gzips the body of a packet of more than 1000 bytes.
  std::atomic<bool> ByteCompression = false;

  /// An unreliable packet is closed at `MTU` bytes rather than at 50000.
  std::atomic<bool> IsEthernet = false;

  /// The most records in one unreliable packet.
  std::atomic<int> PackageLength = 1000;

  /// Bytes in a reliable chunk. Has to be the other end's value.
  std::atomic<int> MTU = 1300;

  std::atomic<Share::RTOMode> RTOMode = Share::RTOMode::Variable;

  /// The bytes of chunks that a client may send in a second, and a server to one player in one pass.
  std::atomic<int> MTPS = 1 << 20;

  /// A reliable frame is made only once the one before it is acknowledged.
  std::atomic<bool> Seqencing = false;

  /// What one peer may have waiting in incomplete or early reliable frames: those behind the next one to deliver take
  /// at most half, while the next may be as long as a frame can be.
  std::atomic<std::int64_t> MaxPendingBytes = kDefaultMaxPendingBytes;

  /// The longest body of a stream packet, and the most reads after the first that it may take.
  std::atomic<int> StackBufferSize = 5 << 20;
  std::atomic<int> StackNumberMax = 50;

  /// For the game's own use.
  std::atomic<int> SyncFrequency = 1;
};

}  // namespace Net::Wire
