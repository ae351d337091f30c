#include <fmt/core.h>

#include "flood/Cases.h"
#include "flood/Packets.h"
#include "flood/Peer.h"
#include "net/protocol/NetCmd.h"

namespace Flood {
namespace {

using namespace std::chrono_literals;
using Net::Share::NetCmd;

/// Each login says this often that it is still there, with a 12-byte heartbeat answer: well within the server's
/// patience with a silent player.
constexpr auto kAnswerPeriod = 5s;

/// Logins that go out together: fewer than one address may have waiting, since every peer is of 127.0.0.1.
constexpr int kLoginsAtOnce = 40;

/// How long the server is watched once the logins have gone.
constexpr auto kAfterwards = 10s;

std::string Mib(const Footprint& footprint) { return fmt::format("{:.0f}", footprint.rssMib); }

/// Logs in every peer of `crowd`, a group at a time; the lobby seats them two by two as they come. How many got in.
int LogInAll(Crowd& crowd, Stage& stage) {
  std::deque<Peer>& peers = crowd.Peers();
  for (std::size_t first = 0; first < peers.size(); first += kLoginsAtOnce) {
    const std::size_t last = std::min(peers.size(), first + kLoginsAtOnce);
    for (std::size_t i = first; i < last; ++i) peers[i].LogIn(fmt::format("held-{}", i));
    crowd.Pump(kLoginPatience, [&] {
      stage.Tick();
      return std::all_of(peers.begin() + first, peers.begin() + last,
                         [](const Peer& peer) { return peer.identified || peer.turnedAway; });
    });
  }
  return static_cast<int>(std::ranges::count_if(peers, [](const Peer& peer) { return peer.identified; }));
}

}  // namespace

void HeldLists(const Run& run) {
  const int count = run.options.heldLogins;
  if (count <= 0) return;
  Stage stage(run.players, run.target);
  const Footprint start = stage.footprint;
  Crowd crowd(run.target.server, run.target.FolderFor("held"));
  for (int i = 0; i < count; ++i) crowd.Add(Peer::Manners::Deaf);
  const int loggedIn = LogInAll(crowd, stage);

  const Bytes answer = Fixed(NetCmd::RevdHeartbeat);
  TimePoint due = Clock::Steady().Now() + kAnswerPeriod;
  crowd.Pump(std::chrono::seconds(run.options.heldSeconds), [&] {
    if (Clock::Steady().Now() >= due) {
      for (Peer& peer : crowd.Peers()) peer.Send(answer);
      due += kAnswerPeriod;
    }
    stage.Tick();
    return false;
  });
  const Footprint end = run.target.Measure();
  // The forger stops as every case's peers do, by quitting: the server has nothing more to hold for them.
  crowd.QuitAll();
  stage.Watch(kAfterwards);
  const Footprint after = run.target.Measure();

  const Summary summary = stage.End();
  Figures& figures = run.figures;
  figures.Add("held_lists_logged_in", fmt::format("{}/{}", loggedIn, count));
  figures.Add("held_lists_seconds", std::to_string(run.options.heldSeconds));
  figures.Add("held_lists_server_mib_start", Mib(start));
  figures.Add("held_lists_server_mib_end", Mib(end));
  figures.Add("held_lists_server_mib_after", Mib(after));
  figures.Add("held_lists_ping_median_ms", summary.medianMs);
  figures.Add("held_lists_ping_max_ms", summary.maxMs);
  figures.Add("held_lists_pings_answered", summary.answered);
  figures.Add("held_lists_recovery_ms", summary.recoveryMs);
}

}  // namespace Flood
