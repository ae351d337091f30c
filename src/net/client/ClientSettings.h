#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "net/wire/CheckTable.h"
#include "net/wire/RTOMode.h"
#include "net/wire/ReliableReceiver.h"
#include "platform/base/Guarded.h"

namespace Net::Client {

/// All but `CRCCode` are read at each use, and may be changed from any thread.
struct ClientSettings {
  Guarded<std::string> host{"127.0.0.1"};
  std::atomic<int> port = 6666;

  /// Has to be the server's table, and is set before connecting.
  Wire::CheckTable CRCCode = Wire::kDefaultCheckTable;

  /// The host calls `FixedUpdate` from its main loop; otherwise the client runs a thread for that.
  std::atomic<bool> UseMainThread = false;

  /// Milliseconds between heartbeat passes, and how many silent ones it takes before the server is probed.
  std::atomic<int> HeartInterval = 1000;
  std::atomic<std::uint8_t> HeartLimit = 5;

  /// Gzips the body of a packet of more than 1000 bytes.
  std::atomic<bool> ByteCompression = false;

  /// A plain packet is closed at `MTU` bytes rather than at 50000.
  std::atomic<bool> IsEthernet = false;

  /// The most records in one plain packet.
  std::atomic<int> PackageLength = 1000;

  /// Bytes in a reliable chunk. Has to be the server's value.
  std::atomic<int> MTU = 1300;

  /// Milliseconds between resends under `RTOMode::Fixed`.
  std::atomic<int> RTO = 20;
  std::atomic<Share::RTOMode> RTOMode = Share::RTOMode::Variable;

  /// Reliable bytes a second.
  std::atomic<int> MTPS = 1 << 20;

  /// A reliable frame is made only once the one before it is acknowledged.
  std::atomic<bool> Seqencing = false;

  /// What the server may have waiting here in incomplete or early reliable frames.
  std::atomic<std::int64_t> MaxPendingBytes = Wire::kDefaultMaxPendingBytes;

  /// The longest body of a stream packet, and the most reads after the first that it may take.
  std::atomic<int> StackBufferSize = 5 << 20;
  std::atomic<int> StackNumberMax = 50;

  std::atomic<bool> SendOperationReliable = true;

  /// `OnOperationSync` is raised on the receive thread, and the frame buffer is not kept.
  std::atomic<bool> OperationSyncInThread = false;

  /// Logs each remote call that the tick runs.
  std::atomic<bool> LogRpc = false;

  /// For the game's own use.
  std::atomic<int> SyncFrequency = 1;
  std::atomic<bool> ThrowException = false;

  void SetHeartTime(std::uint8_t timeoutLimit, int interval) {
    HeartLimit = timeoutLimit;
    HeartInterval = interval;
  }
};

}  // namespace Net::Client
