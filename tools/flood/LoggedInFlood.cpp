#include <fmt/core.h>

#include "flood/Cases.h"
#include "flood/Packets.h"
#include "flood/Peer.h"

namespace Flood {
namespace {

using namespace std::chrono_literals;

/// As the strangers' logins of the first flood: about 565 bytes, gzipped.
constexpr int kCallParameters = 262'000;

constexpr int kFlooders = 2;

}  // namespace

void LoggedInFlood(const Run& run) {
  const Options& options = run.options;
  if (options.callsPerSecond <= 0 && options.burstCalls <= 0) return;
  const Bytes call = EmptyParametersCall(kCallParameters);
  Crowd crowd(run.target.server, run.target.FolderFor("flooders"));
  for (int i = 0; i < kFlooders; ++i) crowd.Add(Peer::Manners::Polite).LogIn(fmt::format("flooder-{}", i));
  const auto allIn = [&] {
    return std::ranges::all_of(crowd.Peers(), [](const Peer& peer) { return peer.identified; });
  };
  if (!crowd.Pump(kLoginPatience, allIn)) throw Error("The flooders were not let in.");
  const auto stillIn = [&] {
    int in = 0;
    for (Peer& peer : crowd.Peers()) in += crowd.Answers(peer, kAnswerPatience) ? 1 : 0;
    return fmt::format("{}/{}", in, kFlooders);
  };

  if (options.callsPerSecond > 0) {
    Stage stage(run.players, run.target);
    const auto interval = std::chrono::nanoseconds(1s) / options.callsPerSecond;
    TimePoint due = Clock::Steady().Now();
    crowd.Pump(run.FloodTime(), [&] {
      for (const TimePoint now = Clock::Steady().Now(); due <= now; due += interval) {
        for (Peer& peer : crowd.Peers()) peer.Send(call);
      }
      stage.Tick();
      return false;
    });
    stage.End("calls", run.figures);
    run.figures.Add("calls_flooders_still_in", stillIn());
  }

  if (options.burstCalls > 0) {
    Stage stage(run.players, run.target);
    const TimePoint start = Clock::Steady().Now();
    for (int i = 0; i < options.burstCalls; ++i) {
      for (Peer& peer : crowd.Peers()) peer.Send(call);
    }
    const auto sendMs = std::chrono::duration<double, std::milli>(Clock::Steady().Now() - start).count();
    crowd.Pump(run.FloodTime(), [&] {
      stage.Tick();
      return false;
    });
    stage.End("burst", run.figures);
    run.figures.Add("burst_bytes", std::to_string(std::ssize(call) * options.burstCalls * kFlooders));
    run.figures.Add("burst_send_ms", fmt::format("{:.0f}", sendMs));
    run.figures.Add("burst_flooders_still_in", stillIn());
  }
  crowd.QuitAll();
}

}  // namespace Flood
