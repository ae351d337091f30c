#include <fmt/core.h>

#include "flood/Cases.h"
#include "flood/Packets.h"
#include "flood/Peer.h"
#include "flood/Relays.h"
#include "net/protocol/NetCmd.h"

namespace Flood {
namespace {

using namespace std::chrono_literals;
using Net::Share::NetCmd;

/// Relays in each relayer's one datagram: about 15 KB, which unpack to 15 MB.
constexpr int kRelaysEach = 240;

}  // namespace

Bytes RelaysToSelfDatagram(int relays) {
  const Bytes payload(60'000);
  Bytes body;
  for (int i = 0; i < relays; ++i) Net::Wire::AppendRecord(body, {.cmd = NetCmd::LocalRT, .payload = payload});
  return PacketOf(body);
}

void RelaysToSelf(const Run& run) {
  const int count = run.options.relayers;
  if (count <= 0) return;
  Crowd crowd(run.target.server, run.target.FolderFor("relayers"));
  for (int i = 0; i < count; ++i) crowd.Add(Peer::Manners::Deaf).LogIn(fmt::format("relayer-{}", i));
  const auto allIn = [&] {
    return std::ranges::all_of(crowd.Peers(), [](const Peer& peer) { return peer.identified; });
  };
  if (!crowd.Pump(kLoginPatience, allIn)) throw Error("The relayers were not let in.");

  Stage stage(run.players, run.target);
  const Bytes datagram = RelaysToSelfDatagram(kRelaysEach);
  for (Peer& peer : crowd.Peers()) peer.Send(datagram);
  const Bytes keepAlive = Fixed(NetCmd::SendHeartbeat);
  TimePoint due = Clock::Steady().Now() + kKeepAlivePeriod;
  crowd.Pump(run.FloodTime(), [&] {
    if (Clock::Steady().Now() >= due) {
      for (Peer& peer : crowd.Peers()) peer.Send(keepAlive);
      due += kKeepAlivePeriod;
    }
    stage.Tick();
    return false;
  });
  stage.End("relays", run.figures);
  std::int64_t received = 0;
  for (const Peer& peer : crowd.Peers()) received += peer.bytesReceived;
  run.figures.Add("relays_datagram_bytes", std::to_string(datagram.size()));
  run.figures.Add("relays_sent_back_mib", fmt::format("{:.1f}", static_cast<double>(received) / (1 << 20)));
  crowd.QuitAll();
}

}  // namespace Flood
