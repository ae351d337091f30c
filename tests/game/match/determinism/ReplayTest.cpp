// A recorded match must give the recorded state before each of its logic frames: on every client, however the lists
// arrive, and on every processor. After a deliberate change to the rules, the physics or the example's pitch, record
// anew:
//
//     match_determinism_test --gtest_also_run_disabled_tests --gtest_filter='*Record'

#include <gtest/gtest.h>

#include <algorithm>

#include "game/match/GameGMSystem.h"
#include "game/match/StateHash.h"
#include "platform/engine/Waits.h"
#include "platform/os/File.h"
#include "support/MatchRig.h"

namespace {

using Net::Share::OperationList;

// The ids of the players in the recorded room; the replay is run once as each of them.
constexpr int kPlayers[] = {0, 200, 201, 202, 203, 204};
// An id that is not among the players, so this client watches.
constexpr int kSpectator = 99;

// What the recording file holds: the input lists in the order they are fed, and the state hashes
// that they must lead to. The disabled test at the end writes it and Load reads it.
struct Recording {
  static void Describe(Reflect::TypeBuilder<Recording>& type) {
    type.Record("Recording", Reflect::Protobuf::AllFields)
        .Field("lists", &Recording::lists)
        .Field("hashes", &Recording::hashes);
  }

  std::vector<OperationList> lists;
  /// As logic frames 1, 2, 3 and so on begin.
  std::vector<std::uint64_t> hashes;
};

/// Takes long to load, and fails at what it should show.
class TroublesomePresenter final : public MatchPresenter {
  // The delay of 25 frames makes lists arrive while the skins still load, so they have to wait
  // without being lost.
  Host::Task<> LoadSkins(TolkServer::Models::RoomPlayerInfos) override { return Host::DelayFrames(25); }
  void ShowKick(std::uint8_t, float) override { throw Error("no kick effect"); }
  void ShowTouch(std::uint8_t) override { throw Error("no touch effect"); }
};

class Replay : public testing::Test, public Testing::MatchRig {
 protected:
  // Hooks the current match, so it has to be called after NewMatch. Earlier hashes are dropped,
  // which lets one test replay several times.
  void HashEachFrame() {
    hashes.clear();
    Match().UpdateTimeEvent = [this](DateTime) { hashes.push_back(StateHash(World())); };
  }

  // Hands over the lists and runs two host frames whenever the client's frame count is a multiple
  // of the given number. With 1 the match keeps pace with the lists; with the number of all lists
  // they pile up first. The loop at the end waits for the result for at most 100 frames.
  void Feed(const Recording& recording, std::size_t listsAtATime) {
    HashEachFrame();
    for (const OperationList& list : recording.lists) {
      client->OperationSyncCallback(list);
      if (client->Frame % listsAtATime == 0) host.Step(2);
    }
    for (int frames = 0; !Match().Result && frames < 100; ++frames) host.Step();
  }

  // Both sequences must be used up, so a missing or surplus hash fails as well. Index i holds the
  // state as frame i + 1 begins, so a difference at index 10 is reported as after frame 10.
  testing::AssertionResult IsAsRecorded(const Recording& recording) {
    const auto [ours, theirs] = std::ranges::mismatch(hashes, recording.hashes);
    if (ours == hashes.end() && theirs == recording.hashes.end()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the state first differs after logic frame " << ours - hashes.begin();
  }

  static Recording Load() { return Codec::Protobuf::Decode<Recording>(Os::ReadFile(RECORDING)); }

  std::vector<std::uint64_t> hashes;
};

class ReplayAs : public Replay, public testing::WithParamInterface<int> {};

TEST_P(ReplayAs, GivesTheRecordedStatesOneListAtATimeAndAllAtOnce) {
  const Recording recording = Load();
  for (const std::size_t listsAtATime : {std::size_t{1}, recording.lists.size()}) {
    NewMatch(GetParam());
    Feed(recording, listsAtATime);
    EXPECT_TRUE(IsAsRecorded(recording)) << listsAtATime << " at a time";
    EXPECT_EQ(Match().IsSpectators, GetParam() == kSpectator);
    ASSERT_TRUE(Match().Result);
    // The result carries the hash of the final state, which has to be the last one recorded.
    EXPECT_EQ(Match().Result->stateHash, recording.hashes.back());
    // Makes sure that the recording contains a goal, so that the rules for goals are replayed too.
    EXPECT_GT(Match().Result->redScore + Match().Result->blueScore, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Player, ReplayAs, testing::ValuesIn(kPlayers));
INSTANTIATE_TEST_SUITE_P(Spectator, ReplayAs, testing::Values(kSpectator));

TEST_F(Replay, NeitherSlowLoadsNorFailingEffectsAndCallbacksChangeTheMatch) {
  const Recording recording = Load();
  NewMatch(0, std::make_unique<TroublesomePresenter>());
  // The callbacks are set after NewMatch, so that they belong to the match that is played.
  Match().XuLiEvent = [](float) { throw Error("no charge display"); };
  Match().DoubleHitEvent = [](int) { throw Error("no combo display"); };
  GameGMSystem::Instance->SettlementEvent = [](auto, auto) { throw Error("no goal display"); };
  Feed(recording, 7);
  EXPECT_TRUE(IsAsRecorded(recording));
}

TEST_F(Replay, OneChangedInputShowsInItsOwnFrame) {
  Recording recording = Load();
  // One more input for player 201 in the list of frame 10 must show in the very next hash, the one
  // taken as frame 11 begins.
  recording.lists[10].operations->push_back(Operation(0, std::uint8_t{201}));
  NewMatch(0);
  Feed(recording, 1);
  EXPECT_STREQ(IsAsRecorded(recording).message(), "the state first differs after logic frame 10");
}

// Plays a match by computers for all the players and replaces the file that the other tests read.
// It is disabled so that an ordinary run never overwrites the recording.
TEST_F(Replay, DISABLED_Record) {
  NewMatch(0);
  HashEachFrame();
  // The hook fills the hashes during this call, so it has to finish before they are encoded.
  auto lists = PlayByComputers(std::size(kPlayers), 500);
  Os::ReplaceFile(RECORDING, Codec::Protobuf::Encode(Recording{std::move(lists), hashes}));
}

}  // namespace
