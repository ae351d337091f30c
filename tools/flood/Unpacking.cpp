#include <fmt/core.h>

#include "flood/Cases.h"
#include "flood/Packets.h"
#include "flood/Peer.h"
#include "flood/TextLike.h"
#include "net/protocol/NetCmd.h"
#include "platform/codec/Gzip.h"

namespace Flood {
namespace {

using namespace std::chrono_literals;
using Net::Share::NetCmd;

constexpr int kLiars = 2;

/// A liar's body unpacks to this many bytes of text, and says in its trailer that it unpacks to nothing.
constexpr std::size_t kLieBytes = 60'000;

/// Each login of the fair share sends the largest plain record of zeros so often, about 3.9 MB a second, within the
/// allowance's rate.
constexpr std::size_t kShareRecordBytes = 65'507;
constexpr int kShareBodiesPerSecond = 60;

Bytes Lie() {
  Bytes body;
  Net::Wire::AppendRecord(body, {.cmd = NetCmd::OtherCmd, .payload = TextLike(kLieBytes)});
  Bytes gzipped = Codec::Gzip(body);
  std::fill(gzipped.end() - 4, gzipped.end(), 0);
  return PacketOf(gzipped, /*compress=*/false);
}

/// Logs `count` polite peers in, and says how many were let in.
std::string LogInAll(Crowd& crowd, int count, std::string_view name) {
  for (int i = 0; i < count; ++i) crowd.Add(Peer::Manners::Polite).LogIn(fmt::format("{}-{}", name, i));
  const auto identified = [&] { return std::ranges::count_if(crowd.Peers(), &Peer::identified); };
  crowd.Pump(3 * kLoginPatience, [&] { return identified() == count; });
  return fmt::format("{}/{}", identified(), count);
}

/// Every peer sends `datagram` `perSecond` times a second for the flood's time, while `stage` watches.
void SendSteadily(const Run& run, Crowd& crowd, Stage& stage, const Bytes& datagram, int perSecond) {
  const auto interval = std::chrono::nanoseconds(1s) / perSecond;
  TimePoint due = Clock::Steady().Now();
  crowd.Pump(run.FloodTime(), [&] {
    for (const TimePoint now = Clock::Steady().Now(); due <= now; due += interval) {
      for (Peer& peer : crowd.Peers()) peer.Send(datagram);
    }
    stage.Tick();
    return false;
  });
}

}  // namespace

void Lies(const Run& run) {
  const int perSecond = run.options.liesPerSecond;
  if (perSecond <= 0) return;
  const Bytes lie = Lie();
  Crowd crowd(run.target.server, run.target.FolderFor("liars"));
  if (LogInAll(crowd, kLiars, "liars") != fmt::format("{0}/{0}", kLiars)) throw Error("The liars were not let in.");
  Stage stage(run.players, run.target);
  SendSteadily(run, crowd, stage, lie, perSecond);
  stage.End("lies", run.figures);
  run.figures.Add("lies_datagram_bytes", std::to_string(lie.size()));
  run.figures.Add("lies_senders_still_in", fmt::format("{}/{}", crowd.Answering(kAnswerPatience), kLiars));
  crowd.QuitAll();
}

void DatagramShare(const Run& run) {
  Bytes body;
  Net::Wire::AppendRecord(body, {.cmd = NetCmd::OtherCmd, .payload = Bytes(kShareRecordBytes)});
  const Bytes datagram = PacketOf(body);
  for (const int logins : run.options.shareLogins) {
    if (logins <= 0) continue;
    const std::string name = fmt::format("share{}", logins);
    Crowd crowd(run.target.server, run.target.FolderFor(name));
    run.figures.Add(name + "_logged_in", LogInAll(crowd, logins, name));
    Stage stage(run.players, run.target);
    SendSteadily(run, crowd, stage, datagram, kShareBodiesPerSecond);
    stage.End(name, run.figures);
    run.figures.Add(name + "_senders_still_in", fmt::format("{}/{}", crowd.Answering(kAnswerPatience), logins));
    crowd.QuitAll();
  }
}

}  // namespace Flood
