#include <fmt/core.h>

#include <deque>

#include "flood/Cases.h"
#include "flood/Packets.h"
#include "flood/Peer.h"
#include "flood/Relays.h"
#include "net/protocol/NetCmd.h"

namespace Flood {
namespace {

using namespace std::chrono_literals;
using Net::Share::NetCmd;

/// About 1,200 bytes from the relaying row, with its login.
constexpr int kRelays = 20;

/// The peers of one row, all of them deaf.
struct Row {
  std::string name;
  std::vector<Peer*> peers;

  [[nodiscard]] std::string Factor() const {
    std::int64_t sent = 0;
    std::int64_t back = 0;
    for (const Peer* peer : peers) {
      sent += peer->bytesSent;
      back += peer->bytesReceived;
    }
    return sent > 0 ? fmt::format("{:.1f}", static_cast<double>(back) / static_cast<double>(sent)) : "none";
  }
};

bool AllIdentified(const Row& row) {
  return std::ranges::all_of(row.peers, [](const Peer* peer) { return peer->identified; });
}

}  // namespace

void SilentAddress(const Run& run) {
  if (run.options.silentSeconds <= 0) return;
  const auto window = std::chrono::seconds(run.options.silentSeconds);
  const Os::EndPoint& server = run.target.server;
  const auto deaf = Peer::Manners::Deaf;
  std::deque<Row> rows;  // Its rows keep their places as it grows.

  // Rooms are of two players: the lone login goes in once the room's two are seated, and the relaying one only after
  // the first wave, so that neither of them finds a partner.
  Crowd first(server, run.target.FolderFor("silent-first"));
  Row& connect = rows.emplace_back(Row{"connect", {&first.Add(deaf)}});
  Row& refused = rows.emplace_back(Row{"refused_login", {&first.Add(deaf)}});
  Row& alone = rows.emplace_back(Row{"login", {&first.Add(deaf)}});
  Row& room = rows.emplace_back(Row{"room", {&first.Add(deaf), &first.Add(deaf)}});
  connect.peers[0]->Send(Fixed(NetCmd::Connect));
  refused.peers[0]->Send(LoginCall(BoxAll(std::string("silent-refused"))));  // Without a secret.
  for (std::size_t i = 0; i < room.peers.size(); ++i) room.peers[i]->LogIn(fmt::format("silent-room-{}", i));
  first.Pump(kAnswerPatience, [&] { return AllIdentified(room); });
  first.Pump(200ms);
  alone.peers[0]->LogIn("silent-alone");
  first.Pump(window);

  Crowd second(server, run.target.FolderFor("silent-second"));
  Row& relay = rows.emplace_back(Row{"relay", {&second.Add(deaf)}});
  Peer& relayer = *relay.peers[0];
  const TimePoint secondEnd = Clock::Steady().Now() + window;
  relayer.LogIn("silent-relay");
  if (second.Pump(kAnswerPatience, [&] { return relayer.identified; })) relayer.Send(RelaysToSelfDatagram(kRelays));
  const Bytes keepAlive = Fixed(NetCmd::SendHeartbeat);
  TimePoint due = Clock::Steady().Now() + kKeepAlivePeriod;
  second.Pump(secondEnd - Clock::Steady().Now(), [&] {
    if (Clock::Steady().Now() >= due) {
      relayer.Send(keepAlive);
      due += kKeepAlivePeriod;
    }
    return false;
  });

  run.figures.Add("silent_seconds", std::to_string(run.options.silentSeconds));
  for (const Row& row : rows) run.figures.Add(fmt::format("silent_{}_factor", row.name), row.Factor());
  first.QuitAll();
  second.QuitAll();
}

}  // namespace Flood
