#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include "net/wire/CheckTable.h"
#include "net/wire/RTOMode.h"
#include "net/wire/ReliableReceiver.h"
#include "platform/base/Clock.h"
#include "platform/os/EndPoint.h"
#include "platform/os/Folders.h"

namespace Net::Server {

struct GlobalData {
  /// The period of the scene tick, in milliseconds.
  static constexpr int SyncSceneTime = 50;
};

/// The atomic settings are read at each use and may be changed at any time; the others are set before `Start`.
struct ServerSettings {
  /// Part of the names of the spill files.
  std::string Name = "Orvex";
  std::string AreaName = "电信1区";
  std::string MainSceneName = "MainScene";

  /// Spill files go into its sub-folder "reliable".
  std::filesystem::path rootPath = Os::PersistentDataPath();

  /// The local address to listen on.
  Os::IpAddress BindAddress = Os::IpAddress::Any();

  /// Has to be the clients' table.
  Wire::CheckTable CRCCode = Wire::kDefaultCheckTable;

  /// The time of login deadlines, pings and resends. It has to outlive the server.
  const Clock* clock = &Clock::Steady();

  /// The number of worker pairs; at least 1.
  int MaxThread = 10;

  /// For the game's own use.
  std::atomic<int> SyncFrequency = 1;

  /// New end points are turned away while this many clients wait to log in, or this many players are online.
  std::atomic<int> LineUp = 1000;
  std::atomic<int> OnlineLimit = 2000;

  /// Milliseconds between heartbeat passes, and how many silent ones it takes before a client is probed.
  std::atomic<int> HeartInterval = 2000;
  std::atomic<std::uint8_t> HeartLimit = 5;

  /// Gzips the body of a packet of more than 1000 bytes.
  std::atomic<bool> ByteCompression = false;

  /// An unreliable packet is closed at `MTU` bytes rather than at 50000.
  std::atomic<bool> IsEthernet = false;

  /// The most records in one unreliable packet.
  std::atomic<int> PackageLength = 1000;

  /// Bytes in a reliable chunk. Has to be the clients' value.
  std::atomic<int> MTU = 1300;

  /// Milliseconds between resends under `RTOMode::Fixed`.
  std::atomic<int> RTO = 50;
  std::atomic<Share::RTOMode> RTOMode = Share::RTOMode::Variable;

  /// The bytes of chunks that one pass may send to one player.
  std::atomic<int> MTPS = 1 << 20;

  /// A reliable frame is made only once the one before it is acknowledged.
  std::atomic<bool> Seqencing = false;

  /// What one client may have waiting in incomplete or early reliable frames.
  std::atomic<std::int64_t> MaxPendingBytes = Wire::kDefaultMaxPendingBytes;

  /// The longest body of a stream packet, and the most reads after the first that it may take.
  std::atomic<int> StackBufferSize = 5 << 20;
  std::atomic<int> StackNumberMax = 50;
};

}  // namespace Net::Server
