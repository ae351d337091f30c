#include <fmt/core.h>

#include "flood/Cases.h"
#include "flood/Packets.h"
#include "net/protocol/NetCmd.h"
#include "platform/os/SocketError.h"

namespace Flood {
namespace {

using namespace std::chrono_literals;
using Net::Share::NetCmd;

/// A "Login" call of this many empty parameters gzips to about 560 bytes.
constexpr int kLoginParameters = 262'000;

/// The chunks that the endless reliable frame declares.
constexpr std::uint16_t kDeclaredChunks = 65'535;

/// Stream peers that send part of a packet and never the rest, and what each sends of it.
constexpr int kPartialStreams = 40;
constexpr std::int32_t kPartialPacketBytes = 5'000'000;
constexpr std::size_t kPartialSentBytes = 3'200'000;

/// Stream peers that log in, ask for echoes of this size and never read.
constexpr int kDeafStreams = 20;
constexpr std::size_t kEchoBytes = 60'000;
constexpr int kEchoesEach = 400;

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
  const std::int32_t frameBytes = std::int32_t{kDeclaredChunks} * kChannel.MTU;
  TimePoint due = Clock::Steady().Now();
  for (std::uint16_t index = 0; index < kDeclaredChunks && Os::SleepUntil(due += interval); ++index) {
    socket.Send(ChunkDatagram(0, index, frameBytes));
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

}  // namespace

void QuietThenFlood(const Run& run) {
  const Options& options = run.options;
  const Bytes login = EmptyParametersCall(kLoginParameters);
  const Summary quiet = [&] {
    Stage stage(run.players, run.target);
    stage.Watch(std::chrono::seconds(options.quietSeconds));
    return stage.End();
  }();

  Stage stage(run.players, run.target);
  Footprint streamFootprint;
  {
    const Os::EndPoint server = run.target.server;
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
    const TimePoint end = Clock::Steady().Now() + run.FloodTime();
    while (Clock::Steady().Now() < end && stage.Watch(100ms)) {
      if (options.streamPort != 0) {
        streamFootprint.KeepLarger(Footprint::Of(options.streamServerProcess, options.streamSpillFolder));
      }
    }
  }
  const Summary flooded = stage.End();
  Figures& figures = run.figures;
  figures.Add("login_datagram_bytes", std::to_string(login.size()));
  figures.Add("ping_quiet_median_ms", quiet.medianMs);
  figures.Add("ping_quiet_max_ms", quiet.maxMs);
  figures.Add("ping_flood_median_ms", flooded.medianMs);
  figures.Add("ping_flood_max_ms", flooded.maxMs);
  figures.Add("pings_answered", quiet.answered + "+" + flooded.answered);
  figures.Add("udp_server_mib", fmt::format("{:.0f}", stage.footprint.rssMib));
  figures.Add("udp_spill_mib", fmt::format("{:.1f}", stage.footprint.spillMib));
  figures.Add("stream_server_mib", fmt::format("{:.0f}", streamFootprint.rssMib));
  figures.Add("stream_spill_mib", fmt::format("{:.1f}", streamFootprint.spillMib));
  figures.Add("streams_ended", std::to_string(streamsEnded.load()));
}

}  // namespace Flood
