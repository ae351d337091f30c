#include <fmt/core.h>

#include "flood/Cases.h"
#include "flood/Packets.h"
#include "flood/Peer.h"
#include "net/protocol/NetCmd.h"

namespace Flood {
namespace {

using namespace std::chrono_literals;
using Net::Share::NetCmd;

constexpr int kSenders = 2;

/// The body that each datagram unpacks to: one raw record of zeros, as large as a body may unpack to.
constexpr std::size_t kUnpackedBytes = 16 << 20;

/// A sender's worker may still be unpacking what it was sent for tens of seconds after the players' own have caught
/// up, and a sender that waits behind it is still in.
constexpr auto kCatchUpPatience = 60s;

/// About 16 KB, gzipped.
Bytes Bomb() {
  Bytes body;
  Net::Wire::AppendRecord(body,
                          {.cmd = NetCmd::OtherCmd, .payload = Bytes(kUnpackedBytes - Net::Wire::kRecordHeadBytes)});
  return PacketOf(body);
}

}  // namespace

void Bombs(const Run& run) {
  const int perSecond = run.options.bombsPerSecond;
  if (perSecond <= 0) return;
  const Bytes bomb = Bomb();
  Crowd crowd(run.target.server, run.target.FolderFor("bombers"));
  for (int i = 0; i < kSenders; ++i) crowd.Add(Peer::Manners::Polite).LogIn(fmt::format("bomber-{}", i));
  const auto allIn = [&] {
    return std::ranges::all_of(crowd.Peers(), [](const Peer& peer) { return peer.identified; });
  };
  if (!crowd.Pump(kLoginPatience, allIn)) throw Error("The bombers were not let in.");

  Stage stage(run.players, run.target);
  const auto interval = std::chrono::nanoseconds(1s) / perSecond;
  TimePoint due = Clock::Steady().Now();
  crowd.Pump(run.FloodTime(), [&] {
    for (const TimePoint now = Clock::Steady().Now(); due <= now; due += interval) {
      for (Peer& peer : crowd.Peers()) peer.Send(bomb);
    }
    stage.Tick();
    return false;
  });
  stage.End("bombs", run.figures);
  run.figures.Add("bombs_datagram_bytes", std::to_string(bomb.size()));
  run.figures.Add("bombs_senders_still_in", fmt::format("{}/{}", crowd.Answering(kCatchUpPatience), kSenders));
  crowd.QuitAll();
}

}  // namespace Flood
