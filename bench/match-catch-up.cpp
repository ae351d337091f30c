// A client that has all the lists of a 90-second match of ten players steps through them, against the time that the
// match took to play.

#include "harness/Compare.h"
#include "support/MatchRig.h"

int main() {
  constexpr int kPlayers = 10;
  constexpr std::uint16_t kFrames = 2727;
  Testing::MatchRig rig;
  rig.NewMatch(0);
  const auto lists = rig.PlayByComputers(kPlayers, kFrames);
  const MatchResult played = *rig.Match().Result;
  const auto realLength = kFrames * std::chrono::milliseconds(GlobalData::Instance().SyncSceneTime);

  const auto catchUp = [&](benchmark::State& state) {
    for (auto _ : state) {
      rig.NewMatch(200);
      for (const auto& list : lists) rig.client->OperationSyncCallback(list);
      rig.host.Step(5);
      if (rig.Match().Result != played) state.SkipWithError("the match ended differently");
    }
  };
  return Bench::Compare("match-catch-up", catchUp, realLength);
}
