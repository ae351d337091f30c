/*
 * Tests the lock-step loop and the life of a match around it. Lists of operations arrive, each
 * gives one logic frame followed by its view frames, and the fixed steps of the host decide when
 * these run. Marker systems write a letter for each frame, which makes the schedule readable as
 * text. Other tests follow a match from seating the room to the settlement and compare state
 * hashes and scene objects to show that nothing of an earlier match remains.
 */
#include "game/match/MatchFixture.h"
#include "game/match/StateHash.h"
#include "platform/engine/Scene.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Shared by all the marker systems, which the worlds create themselves and which therefore cannot
// be handed a target. TicksOfSteps clears it before each count.
std::string ticks;

template <char Letter>
struct Ticking : Ecs::System {
  void OnUpdate() override { ticks += Letter; }
};

class GatedPresenter final : public MatchPresenter {
 public:
  // Copies of a task source share one task, so the test can open the gate through its own copy
  // after the presenter has taken this one.
  explicit GatedPresenter(Host::TaskSource<> gate) : gate_(std::move(gate)) {}
  Host::Task<> LoadSkins(TolkServer::Models::RoomPlayerInfos) override { return gate_.GetTask(); }

 private:
  Host::TaskSource<> gate_;
};

class LockStep : public MatchFixture {
 protected:
  void NewTracedMatch() {
    NewMatch(0);
    World().AddToGroup<LockStepLogicGroup, Ticking<'L'>>();
    World().AddToGroup<LockStepViewGroup, Ticking<'v'>>();
  }

  /// What runs in each of the next fixed steps, with a space after each.
  std::string TicksOfSteps(int steps) {
    for (ticks.clear(); steps-- > 0; ticks += ' ') host.Step();
    return ticks;
  }

  std::vector<int> SentCommands() {
    std::vector<int> commands;
    for (const Operation& operation : client->TakeOperations()) commands.push_back(operation.Cmd);
    return commands;
  }
};

TEST_F(LockStep, StepsOneViewFrameAtATimeAndCatchesUpAfterAStall) {
  NewTracedMatch();
  EXPECT_EQ(TicksOfSteps(2), "  ");
  Receive();
  Receive();
  // One list gives one logic and two view frames, spread over two steps. The last step finds no
  // list and does nothing.
  EXPECT_EQ(TicksOfSteps(5), "Lv v Lv v  ");
  for (int list = 0; list < 10; ++list) Receive();
  // With ten lists waiting, the first step runs eight of them whole. The last two then go at the
  // normal pace.
  EXPECT_EQ(TicksOfSteps(6), "LvvLvvLvvLvvLvvLvvLvvLvv Lv v Lv v  ");
}

TEST_F(LockStep, TheLengthOfALogicFrameCountsFromTheNextWorld) {
  GlobalData::Instance().SyncSceneTime = 50;
  NewTracedMatch();
  // 50 gave three view frames to a logic frame. The refused value 16 must leave the running world
  // as it was, still with three.
  GlobalData::Instance().SyncSceneTime = 16;
  EXPECT_THROW(NewMatch(0), ArgumentOutOfRangeError);
  Receive();
  EXPECT_EQ(TicksOfSteps(4), "Lv v v  ");
}

TEST_F(LockStep, CountsViewFramesBeyondSixteenBits) {
  NewTracedMatch();
  // At two view frames for each list, number 65535 is the second one of list 32767, so a lone view
  // frame comes first. Number 65536 opens list 32768; a counter of sixteen bits would fall back to
  // 0 there.
  client->Snapshots.resize(32769);
  client->Frame = 32769;
  client->CurrentViewFrame = 65535;
  EXPECT_EQ(TicksOfSteps(4), "v Lv v  ");
}

TEST_F(LockStep, AMissingListClearsTheFrameCache) {
  NewTracedMatch();
  Receive();
  // The client still counts a list as received but no longer holds it.
  client->Snapshots.clear();
  EXPECT_EQ(TicksOfSteps(2), "  ");
  EXPECT_THAT(host.log.TakeErrors(), ElementsAre("超范围!"));
  EXPECT_FALSE(client->StartUpdateFrame);
}

TEST_F(LockStep, TheSetUpSeatsTheRoomAndHoldsTheStepperUntilItHasLoaded) {
  const Host::TaskSource<> loaded;
  NewMatch(7, std::make_unique<GatedPresenter>(loaded));
  int starts = 0;
  Match().StartGameEvent = [&] { ++starts; };
  Play({StartInit({200, 7, 3}), Operation(0, std::uint8_t{7})});
  Play({Operation(Command::StartBattle)});
  // The second list has arrived, but the stepper stays behind the first view frame until the skins
  // are loaded.
  EXPECT_EQ(client->CurrentViewFrame, 1U);
  EXPECT_THAT(SentCommands(), IsEmpty());

  loaded.Complete();
  host.Step(3);
  EXPECT_THAT(SentCommands(), ElementsAre(57));
  EXPECT_EQ(starts, 1);
  EXPECT_THAT(Match()._AllPIDs, ElementsAre(200, 7, 3));
  EXPECT_EQ(Match().PlayerState_.get(), &State(7));
  EXPECT_EQ(State(7).CurrentKickForce.ToFloat(), 10) << "input before the battle is ignored";
  // The order of the room decides the seats: player 7 is second in it, whatever the ids of the
  // others.
  EXPECT_EQ(State(7).GoalPos.To<Vector3>(), (Vector3{-45, 1, 0}));
  EXPECT_THAT(PositionOf(Player(3)), IsAbout({-20, 0.5, 10}, 0.02));
  EXPECT_EQ(GlobalData::Instance().Camps, Camps::蓝方);
  EXPECT_EQ(GlobalData::Instance().LocalPlayerPartID, 7);
}

TEST_F(LockStep, ARoomThatCannotBeSeatedIsRefusedBeforeAnythingIsBuilt) {
  const std::pair<Operation, const char*> cases[] = {
      {StartInit({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), "no body template \"10\""},
      {StartInit({4, 5, 4}), "player id 4 twice"},
      {Operation(Command::StartInit, Bytes{0x12, 0x7F}), ""},
  };
  for (const auto& [operation, reason] : cases) {
    NewMatch(0);
    // The hash of the untouched world is the measure: a refusal must come before the first body is
    // made.
    const std::uint64_t empty = StateHash(World());
    Play({operation});
    EXPECT_THAT(host.log.TakeErrors(), ElementsAre(HasSubstr(reason)));
    EXPECT_EQ(StateHash(World()), empty);
    EXPECT_THAT(SentCommands(), IsEmpty());
  }
}

TEST_F(LockStep, ASecondSetUpReplacesTheBodiesOfTheFirst) {
  StartBattle({0, 1});
  const std::uint64_t fresh = StateHash(World());
  const std::size_t objects = Host::Scene::Current().Roots().size();

  NewMatch(0);
  // The third set-up has to clear away both of these, including the one that was itself a
  // replacement within the same list.
  Play({StartInit({0, 200, 201, 202}), StartInit({5, 6, 7})});
  Play({StartInit({0, 1})});
  Play({Operation(Command::StartBattle)});
  // StartBattle put the ball here for the first hash, so the second one needs the same.
  Place(Ball(), {0, 1, 0});
  EXPECT_EQ(StateHash(World()), fresh);
  EXPECT_EQ(Host::Scene::Current().Roots().size(), objects);
}

TEST_F(LockStep, TheTimeLeftStopsAtZero) {
  StartBattle();
  std::vector<std::string> times;
  Match().UpdateTimeEvent = [&](DateTime time) { times.push_back(time.ToString()); };
  for (const std::uint16_t frame : {900, 2700, 3000}) {
    // Handing the frame number over directly saves playing thousands of lists. Past 2700 the time
    // must stay at zero and not go below it.
    LockStepSystem::Instance->OperationList_ = OperationList(frame);
    Match().Update();
  }
  EXPECT_THAT(times, ElementsAre("1970-01-01 00:00:59", "1970-01-01 00:00:00", "1970-01-01 00:00:00"));
}

TEST_F(LockStep, TheSettlementListsGoalsAndScoresInTheRoomsOrder) {
  StartBattle({9, 2});
  // Only the lowest byte of the goals reaches the settlement: 259 - 256 = 3.
  Get<PlayerComponent>(Player(2)).Goals = 259;
  Get<PlayerComponent>(Player(2)).Score = 1234;
  Play({Operation(Command::Settlement)});

  const auto sent = client->TakeOperations();
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0].Cmd, 53);
  std::vector<std::tuple<int, int, float>> rows;
  const auto settlement = Codec::Protobuf::Decode<TolkServer::Models::SettlementInfos>(*sent[0].buffer);
  for (const auto& row : settlement.SettlementInfos_) rows.emplace_back(row->Key, row->Value->Goal, row->Value->Score);
  EXPECT_THAT(rows, ElementsAre(std::tuple(9, 0, 0), std::tuple(2, 3, 1234)));
  // The settlement is the third list of the match, and frames count from 0.
  EXPECT_EQ(Match().Result->frame, 2);
}

TEST_F(LockStep, ASecondMatchStartsCleanWhereverTheFirstWasLeft) {
  StartBattle({0, 200});
  const std::uint64_t fresh = StateHash(World());
  const std::size_t objects = Host::Scene::Current().Roots().size();

  // In the middle of a goal, from inside the rules.
  Get<BallComponent>(Ball()).RedPlayer = Player();
  // The handler replaces the match while the rules that called it are still running, so they must
  // not touch the old one after it returns.
  GameGMSystem::Instance->SettlementEvent = [this](auto, auto) { NewMatch(0); };
  Place(Ball(), {45, 1, 0});
  Play();

  // In the middle of a set-up.
  const Host::TaskSource<> loaded;
  NewMatch(0, std::make_unique<GatedPresenter>(loaded));
  Play({StartInit({0, 1, 2})});

  StartBattle({0, 200});
  // The set-up of the abandoned match wakes up only now. It must neither send anything nor change
  // the new match.
  loaded.Complete();
  EXPECT_THAT(SentCommands(), IsEmpty());
  EXPECT_EQ(StateHash(World()), fresh);
  EXPECT_EQ(Host::Scene::Current().Roots().size(), objects);
  EXPECT_EQ(GlobalData::Instance().RedScore, 0);
  for (int list = 0; list < 10; ++list) Receive();
  client->TakeOperations();
  Receive();
  EXPECT_THAT(SentCommands(), ElementsAre(0)) << "one computer player, driven once";
  EXPECT_THAT(host.log.TakeErrors(), IsEmpty());
}

}  // namespace
