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

  /// Clients of one address, on any of its ports, that may wait to log in at once while more than half of `LineUp`
  /// wait: a new end point or connection of an address that has as many is then turned away with the reply of a full
  /// line, on every transport. A new datagram end point first takes the place of that address's oldest client that has
  /// sent nothing but connect frames, if it has one, which is let go without a word. So a crowd behind one NAT gets in
  /// while there is room, places forged in an address's name keep nobody out, and one host cannot fill the line.
  std::atomic<int> MaxWaitingPerAddress = 64;

  /// Bytes that a client which has not logged in may have waiting, in incomplete reliable frames, the next one
  /// included, or in an incomplete stream packet. In place of `MaxPendingBytes` and `StackBufferSize` until it logs in;
  /// a client whose next frame or packet can never fit is removed, while a frame behind the next waits for its login.
  std::atomic<std::int64_t> MaxPendingBytesBeforeLogin = 64 << 10;

  /// Bytes that all players that have logged in may hold together, in spill files and in what waits to be sent to them:
  /// relays, frames that they have not acknowledged, and what their streams have not taken. Clients that have not
  /// logged in draw on `MaxPendingBytesBeforeLoginInAll` instead, and never on this.
  ///
  /// A client may always add what still fits, or what leaves it within an equal share of its pool, and a piece of any
  /// size while it holds nothing and the pool is at most half full. Beyond that a new reliable frame is left
  /// unacknowledged until it fits, a relay to it is passed over, and a stream packet of a client that has not logged
  /// in is skipped. A player whose address has not answered yet, whose records cannot leave before it does, is removed
  /// instead when it holds its share of a full pool, or when the next record would take it over `MaxPendingBytes`.
  std::atomic<std::int64_t> MaxPendingBytesInAll = 64 << 20;
  std::atomic<std::int64_t> MaxPendingBytesBeforeLoginInAll = 16 << 20;

  /// Milliseconds between heartbeat passes.
  std::atomic<int> HeartInterval = 2000;

  /// Milliseconds between resends under `RTOMode::Fixed`.
  std::atomic<int> RTO = 50;

  /// What one datagram or stream read of a peer that has not logged in may cost to read, together with the frames that
  /// it completes: the bytes that its bodies may unpack to, and the objects, texts and entries that all their calls and
  /// lists may decode to. Beyond either the rest of the datagram or read is dropped, which is logged once. A player may
  /// decode as many items from any one, and unpack what its allowance holds.
  std::atomic<std::size_t> MaxUnpackedBytesBeforeLogin = 64 << 10;
  std::atomic<std::size_t> MaxItemsBeforeLogin = 1024;

  /// What gzipped bodies may unpack to, for each client, beyond a reliable chunk's worth (`MTU` + 22 bytes) that each
  /// datagram or stream read may unpack freely: bytes at once, refilled at bytes a second. Whatever an unpack yields
  /// is taken from it, also when the body then fails, and it may fall into debt. It decides who goes first when the
  /// unpacking threads are busy: the clients that have the most of it left. A client alone may unpack beyond it.
  ///
  /// A client unpacks to at most 65,542 bytes in one datagram's body: a plain packet batches records below 50,000
  /// bytes, and a record beyond goes alone, a call of at most 64 KiB or a raw record of at most 65,507 bytes; each
  /// chunk of a frame is gzipped by itself. A datagram whose body says that it unpacks to more, or turns out to, is
  /// dropped and counts among the costly reads, and so does a stream packet beyond the largest that may unpack. A
  /// client may have up to four times the burst waiting for the unpacking threads; a datagram beyond that is dropped,
  /// as the network may drop it, and does not count. The burst holds six of the largest bodies, and stays below the 512
  /// KiB that a gzipped call of a quarter of a million empty parameters unpacks to; the rate is four times what `MTPS`
  /// lets a client send by default.
  std::atomic<std::size_t> MaxUnpackedBytesBurst = 384 << 10;
  std::atomic<std::size_t> MaxUnpackedBytesPerSecond = 4 << 20;

  /// The threads that unpack gzipped bodies, beside the receive workers, which go on meanwhile with everything else
  /// that the clients send; at least 1.
  int UnpackThreads = 2;

  /// The items that each byte of a player's datagram or stream read, of each frame that it completes, and of what its
  /// gzipped bodies unpack to, may add to those. No call or list that a client writes comes near it: an item takes two
  /// bytes at the least.
  std::atomic<std::size_t> MaxItemsPerByte = 4;

  /// Datagrams and stream reads of one client that may be dropped, within `CostlyReadSeconds`, for what no client
  /// within the protocol's limits sends: a body beyond them, a trailer that lies, a body that fails to unpack, more
  /// items than its bytes earn. The next one within that time removes the client.
  std::atomic<int> MaxCostlyReads = 8;
  std::atomic<int> CostlyReadSeconds = 10;
};

}  // namespace Net::Server
