#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include "net/wire/ChannelSettings.h"
#include "platform/base/Clock.h"
#include "platform/os/EndPoint.h"
#include "platform/os/Folders.h"

namespace Net::Server {

struct GlobalData {
  /// The period of the scene tick, in milliseconds.
  static constexpr int SyncSceneTime = 50;
};

/// The atomic settings are read at each use and may be changed at any time; the others are set before `Start`.
struct ServerSettings : Wire::ChannelSettings {
  /// Part of the names of the spill files.
  std::string Name = "Orvex";
  std::string AreaName = "电信1区";
  std::string MainSceneName = "MainScene";

  /// Spill files go into its sub-folder "reliable".
  std::filesystem::path rootPath = Os::PersistentDataPath();

  /// The local address to listen on.
  Os::IpAddress BindAddress = Os::IpAddress::Any();

  /// The time of login deadlines, pings and resends. It has to outlive the server.
  const Clock* clock = &Clock::Steady();

  /// The number of worker pairs; at least 1.
  int MaxThread = 10;

  /// New end points are turned away while this many clients wait to log in, or this many players are online.
  std::atomic<int> LineUp = 1000;
  std::atomic<int> OnlineLimit = 2000;

  /// Bytes that a client which has not logged in may have waiting, in incomplete reliable frames, the next one
  /// included, or in an incomplete stream packet. In place of `MaxPendingBytes` and `StackBufferSize` until it logs in;
  /// a client whose next frame or packet can never fit is removed, while a frame behind the next waits for its login.
  std::atomic<std::int64_t> MaxPendingBytesBeforeLogin = 64 << 10;

  /// Bytes that all clients together may hold in spill files and in what waits to be sent to them. Beyond it, a client
  /// that adds to it while it holds at least an equal share of it is removed.
  std::atomic<std::int64_t> MaxPendingBytesInAll = 64 << 20;

  /// Milliseconds between heartbeat passes.
  std::atomic<int> HeartInterval = 2000;

  /// Milliseconds between resends under `RTOMode::Fixed`.
  std::atomic<int> RTO = 50;

  /// What one datagram, or completed frame, of a peer that has not logged in may cost to read: the bytes that its body
  /// may unpack to, and the objects, texts and entries that all its calls together may decode to. Beyond either the
  /// rest of it is dropped, which is logged once. A player that has logged in is held only to the limits of a record.
  std::atomic<std::size_t> MaxUnpackedBytesBeforeLogin = 64 << 10;
  std::atomic<std::size_t> MaxItemsBeforeLogin = 1024;
};

}  // namespace Net::Server
