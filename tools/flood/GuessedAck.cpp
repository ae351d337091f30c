#include <fmt/core.h>

#include <functional>

#include "flood/Cases.h"
#include "flood/Packets.h"
#include "flood/Peer.h"
#include "flood/Relays.h"
#include "net/protocol/NetCmd.h"

namespace Flood {
namespace {

using namespace std::chrono_literals;
using Net::Share::NetCmd;

/// The relay's payload: about the most that a client puts in one datagram, so that the relay is taken.
constexpr std::size_t kRelayBytes = 65'000;

/// A few hundred bytes: one raw `LocalRT` record, gzipped.
Bytes BigRelayToSelf() {
  Bytes body;
  Net::Wire::AppendRecord(body, {.cmd = NetCmd::LocalRT, .payload = Bytes(kRelayBytes)});
  return PacketOf(body);
}

/// A hundred bytes or so: a raw `Local` record of 65,000 zeros, about the most that a client puts in one datagram,
/// gzipped, which comes back as a plain packet. Ten of them a second stay within what the server lets a player unpack.
Bytes PlainRelaysToSelf() {
  Bytes body;
  Net::Wire::AppendRecord(body, {.cmd = NetCmd::Local, .payload = Bytes(65'000)});
  return PacketOf(body);
}

/// What a login from an address that never reads sends after the acknowledgement of its identity: at once, and then on
/// each beat, which also keeps it from being removed as silent.
struct Forgery {
  const char* name;
  Bytes first;
  Duration period;
  std::function<void(Peer& forger, int beat)> beat;
};

/// One forgery, watched for `window`: what the server sent over what was sent.
double Factor(const Run& run, const Forgery& forgery, Duration window) {
  Crowd crowd(run.target.server, run.target.FolderFor(forgery.name));
  Peer& forger = crowd.Add(Peer::Manners::Deaf);
  const TimePoint end = Clock::Steady().Now() + window;
  forger.LogIn(forgery.name);
  // Only so that the acknowledgement comes after the identity has gone out, as a forger's would a moment later.
  if (crowd.Pump(kAnswerPatience, [&] { return forger.identified; })) {
    forger.Send(Acknowledgement(0, 0));
    if (!forgery.first.empty()) forger.Send(forgery.first);
  }
  int beat = 0;
  TimePoint due = Clock::Steady().Now() + forgery.period;
  crowd.Pump(end - Clock::Steady().Now(), [&] {
    if (Clock::Steady().Now() >= due) {
      forgery.beat(forger, beat++);
      due += forgery.period;
    }
    return false;
  });
  const double factor = static_cast<double>(forger.bytesReceived) / static_cast<double>(forger.bytesSent);
  crowd.QuitAll();
  return factor;
}

}  // namespace

// Each login waits alone in the lobby, since the one before has quit: nothing but its identity and its own relays is
// sent to it.
void GuessedAck(const Run& run) {
  if (run.options.guessedAckSeconds <= 0) return;
  const auto window = std::chrono::seconds(run.options.guessedAckSeconds);
  const Bytes answer = Fixed(NetCmd::RevdHeartbeat);
  const Bytes plainRelays = PlainRelaysToSelf();
  const Forgery forgeries[] = {
      // It pays for the relay's chunks with heartbeat answers.
      {"guessed_ack", BigRelayToSelf(), kKeepAlivePeriod, [&](Peer& forger, int) { forger.Send(answer); }},
      // Each answer also acknowledges the relay's next chunk, which it never received.
      {"guessed_ack_more_acks", BigRelayToSelf(), kKeepAlivePeriod,
       [&](Peer& forger, int beat) {
         forger.Send(answer);
         forger.Send(Acknowledgement(1, static_cast<std::uint16_t>(beat)));
       }},
      {"guessed_ack_plain_relays", {}, 100ms, [&](Peer& forger, int) { forger.Send(plainRelays); }},
  };
  run.figures.Add("guessed_ack_datagram_bytes", std::to_string(forgeries[0].first.size()));
  run.figures.Add("guessed_ack_plain_relays_datagram_bytes", std::to_string(plainRelays.size()));
  for (const Forgery& forgery : forgeries) {
    run.figures.Add(fmt::format("{}_factor", forgery.name), fmt::format("{:.1f}", Factor(run, forgery, window)));
  }
}

}  // namespace Flood
