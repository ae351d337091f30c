/*
 * Tests what computer players decide and which client runs them. The first suite opens battles
 * through MatchFixture, arranges a position, lets the helpers think and reads the operations
 * waiting in the client, so a decision is judged without any body having to move. The second suite
 * plays matches between computers and checks the score, the bounds of the pitch and the error log.
 */
#include <cmath>

#include "game/match/MatchFixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ComputerPlayer : public MatchFixture {
 protected:
  /// What a helper for player 0, who attacks +x, sends in that many calls while nothing moves.
  std::vector<Operation> Decide(bool isComputer, const Vector3& position, float charge, int calls = 1) {
    // The helper is built anew for each Decide, so no earlier decision carries over into the next
    // one. Operations still waiting in the client would be returned as well, so the queue must be
    // empty before the call.
    Place(Player(), position);
    State().CurrentKickForce = SoftFloat(charge);
    AIHelper helper(0, World().Entities(), isComputer);
    helper.Init_Computer(*Match()._AllPlayers, *Match()._PlayerStates, Ball());
    helper.SetDifficulty(0, 0);
    while (calls-- > 0) helper.ComputerLogicIC();
    return client->TakeOperations();
  }
};

TEST_F(ComputerPlayer, EachClientDrivesItsOwnShareOfTheRoom) {
  using Driven = std::vector<std::pair<int, bool>>;
  // Each row gives the room, the local id and the expected helpers. With {0, 101, 200, 201} client
  // 0 drives 200 and 201 but not 101; with {0, 1, 101, 200} client 1 drives 101 and leaves 200. Id
  // 99 sits in none of the rooms and drives nobody.
  const struct {
    std::vector<std::uint8_t> room;
    int local;
    Driven driven;
  } cases[] = {{{0, 1, 200, 201}, 0, {{200, false}, {201, false}}},
               {{0, 101, 200, 201}, 0, {{200, false}, {201, true}}},
               {{0, 1, 101, 200}, 1, {{101, true}}},
               {{0, 100, 200}, 99, {}},
               {{0, 1, 255}, 99, {}},
               {{0, 1, 255}, 255, {}}};
  for (const auto& [room, local, driven] : cases) {
    StartBattle(room, local);
    Driven found;
    for (const AIHelper& helper : GameGMSystem::Instance->_ComputerAIHelpers) {
      found.emplace_back(helper.PID(), helper.IsComputer());
    }
    EXPECT_EQ(found, driven);
    EXPECT_EQ(GameGMSystem::Instance->_PlayerAIHelper.has_value(), local != 99);
  }
}

TEST_F(ComputerPlayer, ActsOnlyInBattleAndPlaysForTheLocalPlayerOnlyWhenAsked) {
  StartBattle({0, 100});
  const auto sendersOfTenthList = [&] {
    // Nine lists pass and their operations are dropped, so the result holds only the senders that
    // the tenth list sets off.
    for (int list = 0; list < 9; ++list) Receive();
    client->TakeOperations();
    Receive();
    std::vector<int> pids;
    for (const Operation& operation : client->TakeOperations()) pids.push_back(operation.PID);
    return pids;
  };
  EXPECT_THAT(sendersOfTenthList(), ElementsAre(100));
  GlobalData::Instance().PlayerIsAI = true;
  EXPECT_THAT(sendersOfTenthList(), ElementsAre(100, 0));
  // A goal position of zero silences computer player 100, while the helper of the local player
  // goes on.
  State(100).GoalPos = {};
  EXPECT_THAT(sendersOfTenthList(), ElementsAre(0));
  client->StartBattle = false;
  EXPECT_THAT(sendersOfTenthList(), IsEmpty());
}

TEST_F(ComputerPlayer, KicksFromBehindTheBallAndGoesRoundItFromTheFront) {
  StartBattle();
  // Emptying the log first proves that the message found below comes from this decision.
  host.log.TakeMessages();
  const Operation behind = Decide(true, {-2.5, 1, 0}, 20)[0];
  EXPECT_THAT(host.log.TakeMessages(), testing::Contains("player 0 True 0 0"));
  EXPECT_EQ(behind.BtnOperates, 4);
  EXPECT_TRUE(behind.PlayDir.Equals({}));
  EXPECT_EQ(Decide(true, {-2.5, 1, 0}, 12)[0].BtnOperates, 0) << "it waits for a charge of 12.5 there";

  // Beside the ball at 4 units, on the goal's side by a hair: the spot is (-0.45, 0, 0.5) times 4.
  const Operation beside = Decide(true, {0.0001, 1, 4}, 0)[0];
  EXPECT_FALSE(beside.GetIsPlay());
  // The way from the player to that spot is x = -1.8 and z = 2 - 4 = -2, scaled to length 1.
  EXPECT_THAT(Vector3(beside.GetMoveDir()), IsAbout(Normalized(Vector3{-1.8, 0, -2})));
}

TEST_F(ComputerPlayer, JumpsNowAndThenWhenFarInFront) {
  StartBattle();
  const auto sent = Decide(true, {25, 1, 0}, 0, 4000);
  // 200 of 4000 is one call in twenty. For independent draws the standard deviation would be about
  // 14, so a margin of 60 bears a change of the random sequence.
  EXPECT_NEAR(std::ranges::count_if(sent, &Operation::GetIsSkip), 200, 60);
}

TEST_F(ComputerPlayer, TellsDirectionsApart) {
  // Seen along +z, the codes run from 1 for straight ahead to 8 for right. A vector without a
  // horizontal part gives 0, and so does one with a NaN, even if its other parts point ahead.
  const std::pair<Vector3, int> cases[] = {{{0, 0, 2}, 1},  {{-1, 0, 1}, 2}, {{1, 0, 1}, 3},  {{-1, 0, -1}, 4},
                                           {{0, 0, -1}, 5}, {{1, 0, -1}, 6}, {{-1, 0, 0}, 7}, {{1, 0, 0}, 8},
                                           {{0, 1, 0}, 0},  {{NAN, 0, 1}, 0}};
  for (const auto& [vector, dir] : cases) EXPECT_EQ(static_cast<int>(AIHelper::GetDir(Host::kForward, vector)), dir);
}

class WholeMatch : public MatchFixture, public testing::WithParamInterface<int> {};

TEST_P(WholeMatch, HasSeveralGoalsAndKeepsEverybodyOnThePitch) {
  NewMatch(0);
  Vector3 farthest;
  Match().UpdateTimeEvent = [&](DateTime) {
    World().Entities().ForEach<Physics::Velocity>([&](Ecs::Entity body, const auto&) {
      // The maximum is kept for each axis apart, so the result is a bound and need not be a place
      // where a body was.
      farthest = Zip(farthest, PositionOf(body), [](float most, float now) { return std::max(most, std::abs(now)); });
    });
  };
  PlayByComputers(GetParam(), 2727);
  EXPECT_GE(Match().Result->redScore + Match().Result->blueScore, 3);
  // The large tolerance turns the matcher into a limit: no axis may exceed 60.
  EXPECT_THAT(farthest, IsAbout({}, 60));
  EXPECT_LT(farthest.z, 38);
  EXPECT_THAT(host.log.TakeErrors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Players, WholeMatch, testing::Values(2, 10));

}  // namespace
