#include <fmt/core.h>

#include "flood/Cases.h"
#include "flood/Packets.h"
#include "flood/Peer.h"
#include "net/protocol/NetCmd.h"

namespace Flood {
namespace {

using namespace std::chrono_literals;
using Net::Share::NetCmd;

/// Each socket of the line says this often that it is still there, with 12 bytes.
constexpr auto kHeartbeatPeriod = 15s;

}  // namespace

// Every peer of the flood is of 127.0.0.1, the newcomer too: what this shows is how many places one address can take,
// and that the players who are in already do not feel it.
void OneAddressLine(const Run& run) {
  const int count = run.options.lineSockets;
  if (count <= 0) return;
  Stage stage(run.players, run.target);
  const TimePoint end = Clock::Steady().Now() + run.FloodTime();
  Crowd line(run.target.server, run.target.FolderFor("line"));
  const Bytes heartbeat = Fixed(NetCmd::SendHeartbeat);
  for (int i = 0; i < count; ++i) line.Add(Peer::Manners::Deaf).Send(heartbeat);
  const auto holds = [](const Peer& peer) { return peer.heartbeatsAnswered > 0 && !peer.turnedAway; };
  line.Pump(kAnswerPatience, [&] {
    stage.Tick();
    return std::ranges::all_of(line.Peers(), [&](const Peer& peer) { return holds(peer) || peer.turnedAway; });
  });
  const auto held = std::ranges::count_if(line.Peers(), holds);

  Crowd newcomers(run.target.server, run.target.FolderFor("newcomer"));
  Peer& newcomer = newcomers.Add(Peer::Manners::Polite);
  newcomer.LogIn("newcomer");
  newcomers.Pump(kAnswerPatience, [&] {
    stage.Tick();
    return newcomer.identified || newcomer.turnedAway;
  });
  const char* verdict = newcomer.identified ? "logged_in" : newcomer.turnedAway ? "turned_away" : "no_answer";

  TimePoint due = Clock::Steady().Now() + kHeartbeatPeriod;
  line.Pump(end - Clock::Steady().Now(), [&] {
    if (Clock::Steady().Now() >= due) {
      for (Peer& peer : line.Peers()) peer.Send(heartbeat);
      due += kHeartbeatPeriod;
    }
    stage.Tick();
    return false;
  });
  stage.End("line", run.figures);
  run.figures.Add("line_places_held_by_one_address", fmt::format("{}/{}", held, count));
  run.figures.Add("line_newcomer_of_that_address", verdict);
  line.QuitAll();
  newcomers.QuitAll();
}

}  // namespace Flood
