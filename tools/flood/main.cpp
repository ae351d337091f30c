#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <algorithm>
#include <deque>
#include <fstream>

#include "containers/NDebug.h"
#include "load/Bot.h"
#include "net/protocol/NetCmd.h"
#include "net/wire/ChannelSettings.h"
#include "net/wire/Packet.h"
#include "net/wire/Record.h"
#include "platform/codec/Protobuf.h"
#include "platform/os/Poller.h"
#include "platform/os/SocketError.h"
#include "platform/os/Thread.h"
#include "platform/reflect/List.h"
#include "serialization/converters/Data.h"
#include "serialization/converters/NetConvert.h"

namespace Flood {
namespace {

using namespace std::chrono_literals;
using namespace Net::Share;
using namespace Net::Wire;

const ChannelSettings kChannel;

/// How long the answers of the flood's last pings may take.
constexpr auto kPatience = 60s;

/// A "Login" call of this many empty parameters gzips to about 560 bytes.
constexpr int kLoginParameters = 262'000;

/// Datagrams a second from each of the two peers that send the call: about 22 KB/s together.
constexpr int kLoginsPerSecond = 20;

/// The chunks that one reliable frame may declare, and how many of them a second its peer sends.
constexpr std::uint16_t kDeclaredChunks = 65'535;

/// Stream peers that send part of a packet and never the rest, and what each sends of it.
constexpr int kPartialStreams = 40;
constexpr std::int32_t kPartialPacketBytes = 5'000'000;
constexpr std::size_t kPartialSentBytes = 3'200'000;

/// Stream peers that log in, ask for echoes of this size and never read.
constexpr int kDeafStreams = 20;
constexpr std::size_t kEchoBytes = 60'000;
constexpr int kEchoesEach = 400;

struct Options {
  std::uint16_t port = 0;
  std::uint16_t streamPort = 0;
  int serverProcess = 0;
  int streamServerProcess = 0;
  std::string spillFolder;
  std::string streamSpillFolder;
  std::string scratchFolder;
  int quietSeconds = 5;
  int floodSeconds = 10;
  int chunksPerSecond = 3'000;
  int loginsPerSecond = kLoginsPerSecond;
  int streamPeers = 1;
};

Bytes Packet(const Record& record, bool compress = true) {
  Bytes packet;
  AppendHead(packet, kChannel.CRCCode);
  AppendRecord(packet, record);
  return SealPacket(std::move(packet), kHeadBytes, compress);
}

Bytes LoginCall(std::vector<Boxed> parameters) {
  const Bytes call = NetConvert::Serialize(RPCModel(NetCmd::CallRpc, "Login", std::move(parameters)));
  return Packet({.kernel = true, .cmd = NetCmd::CallRpc, .payload = call});
}

/// Empty parameters, whose type has no name. The call is too large for our own writer, so its body is appended.
Bytes CostlyLoginCall() {
  Bytes call = NetConvert::Serialize(RPCModel(NetCmd::CallRpc, "Login", {}));
  const Bytes body = Codec::Protobuf::Encode(List<Data>(kLoginParameters));
  call.insert(call.end(), body.begin(), body.end());
  return Packet({.kernel = true, .cmd = NetCmd::CallRpc, .payload = call});
}

template <class Integer>
void Put(Bytes& bytes, Integer value) {
  for (std::size_t i = 0; i < sizeof value; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

/// Chunk `index` of frame 0, which claims to be the first of `kDeclaredChunks`.
Bytes ChunkDatagram(std::uint16_t index) {
  const auto mtu = static_cast<std::int32_t>(kChannel.MTU);
  Bytes payload;
  Put(payload, index);
  Put(payload, kDeclaredChunks);
  Put(payload, mtu);
  Put(payload, static_cast<std::int32_t>(kDeclaredChunks) * mtu);
  Put(payload, std::uint32_t{0});
  payload.resize(payload.size() + static_cast<std::size_t>(mtu));
  return Packet({.cmd = NetCmd::ReliableTransport, .payload = payload}, /*compress=*/false);
}

/// The server's figures, from its process and its data folder.
struct Footprint {
  double rssMib = 0;
  double spillMib = 0;

  static Footprint Of(int process, const std::string& spillFolder) {
    Footprint footprint;
    std::ifstream status(fmt::format("/proc/{}/status", process));
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("VmRSS:")) footprint.rssMib = std::stod(line.substr(6)) / 1024;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(spillFolder, error)) {
      if (entry.is_regular_file(error)) footprint.spillMib += static_cast<double>(entry.file_size(error)) / (1 << 20);
    }
    return footprint;
  }

  void KeepLarger(const Footprint& other) {
    rssMib = std::max(rssMib, other.rssMib);
    spillMib = std::max(spillMib, other.spillMib);
  }
};

/// Two logged-in players that play their match and ask for the time every 100 ms.
class Players {
 public:
  Players(const Os::EndPoint& server, const std::filesystem::path& spillFolder) {
    for (int i = 0; i < 2; ++i) {
      bots_.emplace_back(server, spillFolder / fmt::format("pinger-{}.tmp", i), tally);
      poller_.Watch(bots_.back().GetSocket(), i);
      bots_.back().LogIn(fmt::format("pinger-{}", i));
    }
    thread_.emplace("pingers", [this] { Pump(); });
  }

  /// The round trips of the pings sent in [from, to), whenever they were answered.
  std::vector<double> Between(TimePoint from, TimePoint to) {
    const std::lock_guard lock(mutex_);
    std::vector<double> all;
    for (const Load::Bot& bot : bots_) {
      for (const auto& trip : bot.roundTrips) {
        if (trip.sent >= from && trip.sent < to) all.push_back(trip.ms);
      }
    }
    return all;
  }

  Load::Tally tally;

 private:
  void Pump() {
    Bytes buffer(Os::Socket::kMaxDatagramBytes);
    TimePoint nextPing = Clock::Steady().Now();
    while (!Os::StopRequested()) {
      const auto ready = poller_.Wait(10ms);
      const TimePoint now = Clock::Steady().Now();
      const std::lock_guard lock(mutex_);
      for (const Os::Poller::Ready& socket : ready) bots_[static_cast<std::size_t>(socket.key)].Receive(buffer, now);
      const bool pings = now >= nextPing;
      if (pings) nextPing = now + 100ms;
      for (Load::Bot& bot : bots_) {
        if (pings) bot.Ping(now);
        bot.Send(now);
      }
    }
    for (Load::Bot& bot : bots_) bot.Quit();
  }

  std::mutex mutex_;
  Os::Poller poller_;
  std::deque<Load::Bot> bots_;
  std::optional<Os::Thread> thread_;
};

/// Sends `datagram` from a socket of its own, `perSecond` times a second, until asked to stop.
void Repeat(const Os::EndPoint& server, const Bytes& datagram, int perSecond) {
  Os::Socket socket(Os::SocketKind::Udp);
  socket.Connect(server);
  const auto interval = std::chrono::nanoseconds(1s) / perSecond;  // Whole seconds would divide to nothing.
  for (TimePoint due = Clock::Steady().Now(); Os::SleepUntil(due += interval);) socket.Send(datagram);
}

void SendChunks(const Os::EndPoint& server, int perSecond) {
  Os::Socket socket(Os::SocketKind::Udp);
  socket.Connect(server);
  Bytes buffer(Os::Socket::kMaxDatagramBytes);
  const auto interval = std::chrono::nanoseconds(1s) / perSecond;
  TimePoint due = Clock::Steady().Now();
  for (std::uint16_t index = 0; index < kDeclaredChunks && Os::SleepUntil(due += interval); ++index) {
    socket.Send(ChunkDatagram(index));
    while (socket.Receive(buffer)) {
    }  // The acknowledgements.
  }
}

/// Counts the stream peers that the server has ended.
std::atomic<int> streamsEnded = 0;

/// Runs `peer` until it is asked to stop or the server ends its connection.
void AsStreamPeer(const std::function<void()>& peer) {
  try {
    peer();
  } catch (const Os::SocketError&) {
    ++streamsEnded;
  }
}

void SendPartialPacket(const Os::EndPoint& server) {
  Os::Socket socket(Os::SocketKind::Tcp);
  socket.Connect(server);
  Bytes head;
  Put(head, kPartialPacketBytes);
  head.push_back(0);
  head.push_back(kChannel.CRCCode[0]);
  socket.SendAll(head);
  const Bytes piece(64 * 1024);
  for (std::size_t sent = 0; sent < kPartialSentBytes && socket.SendAll(piece, 2s); sent += piece.size()) {
  }
  while (Os::Sleep(100ms)) {
  }
}

void AskForEchoesAndNeverRead(const Os::EndPoint& server, int peer) {
  Os::Socket socket(Os::SocketKind::Tcp);
  socket.Connect(server);
  socket.SendAll(LoginCall(BoxAll(fmt::format("deaf-{}", peer), "any secret")));
  const Bytes ping = Packet({.cmd = NetCmd::Ping, .payload = Bytes(kEchoBytes)});
  for (int i = 0; i < kEchoesEach && socket.SendAll(ping, 2s); ++i) {
  }
  while (Os::Sleep(100ms)) {
  }
}

/// Of the pings of one phase: a ping that is never answered counts as taking the longest.
struct Summary {
  std::string medianMs = "none";
  std::string maxMs = "none";
  std::string answered;
};

Summary Summarize(std::vector<double> roundTrips, int seconds) {
  // Each of the two players pings ten times a second.
  const std::size_t sent = static_cast<std::size_t>(seconds) * 20;
  Summary summary{.answered = fmt::format("{}/{}", roundTrips.size(), sent)};
  if (roundTrips.empty()) return summary;
  std::ranges::sort(roundTrips);
  summary.maxMs = fmt::format("{:.1f}", roundTrips.back());
  if (roundTrips.size() > sent / 2) summary.medianMs = fmt::format("{:.1f}", roundTrips[sent / 2]);
  return summary;
}

void Run(const Options& options) {
  const Bytes login = CostlyLoginCall();
  const Os::EndPoint server{Os::IpAddress::Loopback(), options.port};
  Players players(server, options.scratchFolder);
  const TimePoint loginDeadline = Clock::Steady().Now() + 60s;
  while (players.tally.playing < 2 && Clock::Steady().Now() < loginDeadline) Os::Sleep(10ms);
  if (players.tally.playing < 2) throw Error("The two players did not get their first list.");
  const TimePoint quietStart = Clock::Steady().Now();
  Os::Sleep(std::chrono::seconds(options.quietSeconds));
  const TimePoint floodStart = Clock::Steady().Now();
  const Summary quiet = Summarize(players.Between(quietStart, floodStart), options.quietSeconds);

  Footprint footprint = Footprint::Of(options.serverProcess, options.spillFolder);
  Footprint streamFootprint;
  {
    std::deque<Os::Thread> flood;
    for (int peer = 0; peer < 2 && options.loginsPerSecond > 0; ++peer) {
      flood.emplace_back(fmt::format("login{}", peer), [&] { Repeat(server, login, options.loginsPerSecond); });
    }
    if (options.chunksPerSecond > 0) flood.emplace_back("chunks", [&] { SendChunks(server, options.chunksPerSecond); });
    if (options.streamPort != 0 && options.streamPeers > 0) {
      const Os::EndPoint streamServer{Os::IpAddress::Loopback(), options.streamPort};
      for (int peer = 0; peer < kPartialStreams; ++peer) {
        flood.emplace_back(fmt::format("partial{}", peer),
                           [streamServer] { AsStreamPeer([&] { SendPartialPacket(streamServer); }); });
      }
      for (int peer = 0; peer < kDeafStreams; ++peer) {
        flood.emplace_back(fmt::format("deaf{}", peer), [streamServer, peer] {
          AsStreamPeer([&] { AskForEchoesAndNeverRead(streamServer, peer); });
        });
      }
    }
    const TimePoint end = Clock::Steady().Now() + std::chrono::seconds(options.floodSeconds);
    while (Clock::Steady().Now() < end && Os::Sleep(100ms)) {
      footprint.KeepLarger(Footprint::Of(options.serverProcess, options.spillFolder));
      if (options.streamPort != 0) {
        streamFootprint.KeepLarger(Footprint::Of(options.streamServerProcess, options.streamSpillFolder));
      }
    }
  }
  const TimePoint floodEnd = Clock::Steady().Now();
  // The answers to the last pings of the flood may still be queued.
  const TimePoint patience = floodEnd + kPatience;
  while (Clock::Steady().Now() < patience && players.Between(floodEnd - 200ms, floodEnd).empty()) Os::Sleep(100ms);
  const Summary flooded = Summarize(players.Between(floodStart, floodEnd), options.floodSeconds);
  fmt::print(
      "login_datagram_bytes={} ping_quiet_median_ms={} ping_quiet_max_ms={} ping_flood_median_ms={} "
      "ping_flood_max_ms={} pings_answered={}+{} udp_server_mib={:.0f} udp_spill_mib={:.1f} "
      "stream_server_mib={:.0f} stream_spill_mib={:.1f} streams_ended={}\n",
      login.size(), quiet.medianMs, quiet.maxMs, flooded.medianMs, flooded.maxMs, quiet.answered, flooded.answered,
      footprint.rssMib, footprint.spillMib, streamFootprint.rssMib, streamFootprint.spillMib, streamsEnded.load());
}

}  // namespace
}  // namespace Flood

int main(int argc, char** argv) try {
  Flood::Options options;
  CLI::App app(
      "Measures the round trip of two players of a vortella-server on this machine, first quiet and then while peers "
      "that never log in flood it, for scripts/flood. Prints the figures on one line.");
  app.add_option("--port", options.port, "The datagram server's port")->required();
  app.add_option("--pid", options.serverProcess, "Its process")->required();
  app.add_option("--data", options.spillFolder, "Its data folder")->required();
  app.add_option("--stream-port", options.streamPort, "A stream server's port, for the stream peers");
  app.add_option("--stream-pid", options.streamServerProcess, "Its process");
  app.add_option("--stream-data", options.streamSpillFolder, "Its data folder");
  app.add_option("--scratch", options.scratchFolder, "A folder for the players' own files")->required();
  app.add_option("--logins-per-second", options.loginsPerSecond, "From each of the two peers; 0 sends none");
  app.add_option("--chunks-per-second", options.chunksPerSecond, "Of the endless frame; 0 sends none");
  app.add_option("--stream-peers", options.streamPeers, "0 leaves the stream server alone");
  app.add_option("--quiet-seconds", options.quietSeconds)->check(CLI::PositiveNumber);
  app.add_option("--flood-seconds", options.floodSeconds)->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);
  Net::NDebug::BindLogAll([](const std::string& line) { fmt::print(stderr, "{}\n", line); });
  Flood::Run(options);
} catch (const std::exception& error) {
  fmt::print(stderr, "vortella-flood: {}\n", error.what());
  return EXIT_FAILURE;
}
