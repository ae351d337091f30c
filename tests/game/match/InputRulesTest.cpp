/*
 * Tests what one operation does to a player: charging, moving, jumping, flashing and kicking, and
 * the combo that speeds up the charging. Inputs go straight into a single logic frame through
 * Apply, so velocity, position and charge can be compared before any view frame moves the bodies.
 * The combo test adds view frames, since a kick must really reach the ball there.
 */
#include <cmath>

#include "game/match/MatchFixture.h"

namespace {

using testing::ElementsAre;

// The values are bits, so one input can ask for several actions at once.
enum Buttons : std::uint8_t { kNone = 0, kFlash = 1, kJump = 2, kKick = 4 };

Net::Share::Operation Input(int buttons, Host::Vector2 move = {}, Host::Vector2 aim = {}, std::uint8_t pid = 0) {
  Net::Share::Operation operation(0, pid);
  operation.BtnOperates = static_cast<std::uint8_t>(buttons);
  operation.MovingDir = move;
  operation.PlayDir = aim;
  return operation;
}

using InputRules = MatchFixture;

TEST_F(InputRules, TheChargeHasTheExactBits) {
  PlayerState state;
  EXPECT_EQ(state.DeltaForce.ToFloat(), 0.33000001F);
  // Asking for the effort also spends the charge: the 10 a new state starts with is gone
  // afterwards.
  EXPECT_EQ(state.GetEffortsToPlay().ToFloat(), 166.66667F);
  state.Set_DeltaForce(true);
  EXPECT_EQ(state.DeltaForce.ToFloat(), 0.33000001F + 0.033000004F);
  // Each touch adds a tenth of the basic rate, but the rate stops at twice the basic one. Twenty
  // more touches would otherwise lead to about 1.02.
  for (int touch = 0; touch < 20; ++touch) state.Set_DeltaForce(true);
  EXPECT_EQ(state.DeltaForce.ToFloat(), 0.66000003F);
  state.AddEffortsToPlay(SoftFloat(2));
  // 2 * 0.66 on top of an empty charge.
  EXPECT_EQ(state.CurrentKickForce.ToFloat(), 1.32000005F);
  state.AddEffortsToPlay(SoftFloat(100));
  EXPECT_EQ(state.GetCurrentXuLiProgress().ToFloat(), 1);
  // The charge is full at 30, but a kick counts 20 of it at most. The expected efforts fit the
  // square of that charge times 5 / 3: 10 gives 166.67, 3 gives 15, and 20 or more gives 666.67.
  EXPECT_EQ(state.GetEffortsToPlay().ToFloat(), 666.6667F);
}

TEST_F(InputRules, EachInputDoesItsWork) {
  // The ball lies at (0, 1, 0). The player starts at x = -12 with the velocity (1, 0, 2).
  const float far = std::hypot(12.0F, 0.5F);
  // A move adds three times its vector: (1, 0, 2) and {1, -0.5} make (4, 0, 0.5). A flash shifts
  // the player by 5 and adds 50 to the speed, so {0, 2} ends at 2 + 6 + 50 = 58. A kick replaces
  // the velocity: the aim (3, -4) has length 5, and 666.67 splits into 400 and -533.33. In "all
  // three" the kick still aims from where the frame began, and the jump's 30 comes on top of it.
  const struct {
    const char* name;
    Operation input;
    float charge, height;
    // A frame without a flash or kick adds 0.33, up to 30. A flash takes 10 and a kick up to 20,
    // even where no usable direction is found. A move that is NaN or overflows cancels the whole
    // input, so not even the charging happens.
    float chargeAfter;
    Vector3 velocityAfter, movedBy;
  } cases[] = {
      {"idle", Input(kNone), 10, 0.5, 10.33, {1, 0, 2}},
      {"full charge", Input(kNone), 29.9, 0.5, 30, {1, 0, 2}},
      {"move", Input(kNone, {1, -0.5}), 10, 0.5, 10.33, {4, 0, 0.5}},
      {"dead zone", Input(kNone, {0.17, 0}), 10, 0.5, 10.33, {1, 0, 2}},
      {"jump", Input(kJump), 10, 0.5, 10.33, {1, 30, 2}},
      {"jump in the air", Input(kJump), 10, 1.01, 10.33, {1, 0, 2}},
      {"flash", Input(kFlash, {0, 2}), 12, 10, 2, {1, 0, 58}, {0, 0, 5}},
      {"flash within the dead zone", Input(kFlash, {0, 0.1}), 10, 0.5, 0, {1, 0, 52}, {0, 0, 5}},
      {"flash at the ball", Input(kFlash), 10, 1, 0, {51, 0, 2}, {5, 0, 0}},
      {"flash without charge", Input(kFlash), 9, 0.5, 9, {1, 0, 2}},
      {"flash too high", Input(kFlash), 12, 30, 2, {1, 0, 2}},
      {"aimed kick", Input(kKick, {1, 0}, {3, -4}), 25, 0.5, 5, {400, 0, -533.3333}},
      {"weak kick", Input(kKick, {}, {0, 1}), 3, 0.5, 0, {0, 0, 15}},
      {"kick at the ball", Input(kKick), 3, 0.5, 0, {15 * 12 / far, 15 * 0.5F / far, 0}},
      {"kick from the air", Input(kKick), 3, 6, 0, {15, 0, 0}},
      {"all three", Input(kFlash | kKick | kJump, {0, 1}), 13, 0.5, 0, {180 / far, 30 + 7.5F / far, 0}, {0, 0, 5}},
      {"kick without a direction", Input(kKick, {}, {NAN, 1}), 25, 0.5, 5, {1, 0, 2}},
      {"kick too long to square", Input(kKick, {}, {1e30, 0}), 25, 0.5, 5, {1, 0, 2}},
      {"flash too short to square", Input(kFlash, {1e-30, 0}), 12, 0.5, 2, {1, 0, 2}},
      {"move that is no number", Input(kKick | kJump, {NAN, 0}), 10, 0.5, 10, {1, 0, 2}},
      {"move beyond all numbers", Input(kNone, {2e38, 0}), 10, 0.5, 10, {1, 0, 2}},
      {"stranger", Input(kKick, {}, {}, 7), 10, 0.5, 10, {1, 0, 2}},
  };
  StartBattle();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 start{-12, c.height, 0};
    // Every row starts from the same state, so the order of the rows does not matter.
    Place(Player(), start, {1, 0, 2});
    State().CurrentKickForce = SoftFloat(c.charge);
    Apply({c.input});
    EXPECT_NEAR(State().CurrentKickForce.ToFloat(), c.chargeAfter, 0.001);
    EXPECT_THAT(VelocityOf(Player()), IsAbout(c.velocityAfter));
    EXPECT_THAT(PositionOf(Player()), IsAbout(start + c.movedBy));
  }
  EXPECT_THAT(host.log.TakeErrors(), ElementsAre());
}

TEST_F(InputRules, AKickFromStraightAboveTheBallOnlySpendsItsCharge) {
  StartBattle();
  // From this height a kick at the ball goes level, and straight above the ball nothing is left of
  // the level direction.
  Place(Player(), {0, 6, 0}, {0, -1, 0});
  Apply({Input(kKick)});
  EXPECT_EQ(State().CurrentKickForce.ToFloat(), 0);
  EXPECT_EQ(VelocityOf(Player()), (Vector3{0, -1, 0}));
}

TEST_F(InputRules, KicksThatTouchTheBallBuildAComboAndAMissEndsIt) {
  StartBattle();
  std::vector<int> combos;
  int kicks = 0;
  Match().DoubleHitEvent = [&](int count) { combos.push_back(count); };
  Match().PlayEvent = [&] { ++kicks; };
  const auto kick = [&](Host::Vector2 aim, std::uint8_t pid = 0) {
    // Ball, player and charge are put back for each kick, so that only the aim decides whether it
    // meets the ball.
    Place(Ball(), {0, 1, 0});
    Place(Player(pid), {-4, 0.5, 0});
    State(pid).CurrentKickForce = SoftFloat(10);
    Apply({Input(kKick, {}, aim, pid)});
    StepView(6);
  };

  kick({});
  kick({});
  // Two touches in a row: 0.33 + 2 * 0.033.
  EXPECT_FLOAT_EQ(GlobalData::Instance().XuLiAcceleration, 0.396F);
  kick({0, 1});
  // A miss is not yet known when the kick is made. The raised rate lasts until the next kick,
  // which finds that the last one touched nothing.
  EXPECT_FLOAT_EQ(State().DeltaForce.ToFloat(), 0.396F);
  kick({0, 1});
  EXPECT_FLOAT_EQ(GlobalData::Instance().XuLiAcceleration, 0.33F);
  kick({}, 1);
  // The other player builds a rate of his own, starting at 0.33. His kick raises neither of the
  // two events, hence five kicks and not six.
  EXPECT_FLOAT_EQ(State(1).DeltaForce.ToFloat(), 0.363F);
  kick({});
  EXPECT_THAT(combos, ElementsAre(1, 2, 1));
  EXPECT_EQ(kicks, 5);
}

TEST_F(InputRules, InputOnlyDrainsTheChargeDuringAGoalAndDoesNothingBeforeTheBattle) {
  StartBattle();
  std::vector<float> shown;
  Match().XuLiEvent = [&](float progress) { shown.push_back(progress); };
  State().CurrentKickForce = SoftFloat(26);
  Place(Player(), {-12, 0.5, 0});

  client->StartBattle = false;
  Apply({Input(kKick | kJump, {1, 0})});
  client->StartBattle = true;
  Match().EnableOperation = false;
  Apply({Input(kKick | kJump, {1, 0}), Input(kNone, {}, {}, 1)});
  EXPECT_EQ(VelocityOf(Player()), Vector3());

  Match().EnableOperation = true;
  Apply({Input(kNone), Input(kNone, {}, {}, 1)});
  // 26 - 20 leaves 6, and 6 / 30 is 0.2. The second value is the same because the progress is
  // reported before that frame's charging. The list before the battle and the inputs of player 1
  // report nothing.
  EXPECT_THAT(shown, ElementsAre(0.2F, 0.2F));
}

}  // namespace
