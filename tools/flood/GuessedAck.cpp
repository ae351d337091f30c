#include <fmt/core.h>

#include "flood/Cases.h"
#include "flood/Packets.h"
#include "flood/Peer.h"
#include "flood/Relays.h"
#include "net/protocol/NetCmd.h"

namespace Flood {
namespace {

using Net::Share::NetCmd;

/// The relay's payload: as much as the server lets a player's body unpack to at once, so that the relay is taken.
constexpr std::size_t kRelayBytes = 300 << 10;

/// A few hundred bytes: one raw `LocalRT` record, gzipped.
Bytes BigRelayToSelf() {
  Bytes body;
  Net::Wire::AppendRecord(body, {.cmd = NetCmd::LocalRT, .payload = Bytes(kRelayBytes)});
  return PacketOf(body);
}

/// One login from an address that never acknowledges, watched for `window`: the acknowledgement of its identity, which
/// anyone can guess, its relay to itself, and a heartbeat answer each `kKeepAlivePeriod`. With `moreAcks`, each of
/// those also acknowledges the next chunk of the relay, which is the next frame. What the server sent over what was
/// sent.
double Factor(const Run& run, const Bytes& relay, bool moreAcks, Duration window) {
  Crowd crowd(run.target.server, run.target.FolderFor(moreAcks ? "guessed-more-acks" : "guessed-ack"));
  Peer& forger = crowd.Add(Peer::Manners::Deaf);
  const TimePoint end = Clock::Steady().Now() + window;
  forger.LogIn(moreAcks ? "guessed-more-acks" : "guessed-ack");
  // Only so that the acknowledgement comes after the identity has gone out, as a forger's would a moment later.
  if (crowd.Pump(kAnswerPatience, [&] { return forger.identified; })) {
    forger.Send(Acknowledgement(0, 0));
    forger.Send(relay);
  }
  const Bytes answer = Fixed(NetCmd::RevdHeartbeat);
  std::uint16_t chunk = 0;
  TimePoint due = Clock::Steady().Now() + kKeepAlivePeriod;
  crowd.Pump(end - Clock::Steady().Now(), [&] {
    if (Clock::Steady().Now() >= due) {
      forger.Send(answer);
      if (moreAcks) forger.Send(Acknowledgement(1, chunk++));
      due += kKeepAlivePeriod;
    }
    return false;
  });
  const double factor = static_cast<double>(forger.bytesReceived) / static_cast<double>(forger.bytesSent);
  crowd.QuitAll();
  return factor;
}

}  // namespace

// Each login waits alone in the lobby, since the one before has quit: nothing but its identity and its own relay is
// sent to it.
void GuessedAck(const Run& run) {
  if (run.options.guessedAckSeconds <= 0) return;
  const auto window = std::chrono::seconds(run.options.guessedAckSeconds);
  const Bytes relay = BigRelayToSelf();
  run.figures.Add("guessed_ack_datagram_bytes", std::to_string(relay.size()));
  run.figures.Add("guessed_ack_factor", fmt::format("{:.1f}", Factor(run, relay, /*moreAcks=*/false, window)));
  run.figures.Add("guessed_ack_more_acks_factor", fmt::format("{:.1f}", Factor(run, relay, /*moreAcks=*/true, window)));
}

}  // namespace Flood
