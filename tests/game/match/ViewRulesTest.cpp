/*
 * Checks the game rules that act on the bodies beside the physics: damping, the limits on height,
 * points for touches, and goals. A test starts a battle, places bodies exactly where a rule should
 * see them, applies the rules once or steps whole frames, and reads the components and the global
 * scores. Scores add up within a test, so later expectations build on earlier steps.
 */
#include "game/match/CollisionEventSystem.h"
#include "game/match/GameController.h"
#include "game/match/MatchFixture.h"
#include "game/match/ResourceManager.h"
#include "platform/physics/systems/Systems.h"

namespace {

using testing::ElementsAre;

class ViewRules : public MatchFixture {
 protected:
  /// Without the physics step that follows them.
  static void ApplyRules() { GameGMSystem::Instance->Update(); }

  /// One physics step finds the touch. The ball is then put where the rule is to see it.
  static void Touch(std::uint8_t pid, const Vector3& ballPosition = {0, 1, 0}, const Vector3& ballVelocity = {}) {
    Place(Ball(), {0, 1, 0});
    Place(Player(pid), {-1.6, 0.5, 0}, {30, 0, 0});
    StepView();
    // The contact is already found, so moving the ball now changes what the rule reads and not
    // whether there was a touch.
    Place(Ball(), ballPosition, ballVelocity);
    World().FindSystem<CollisionEventSystem>()->Update();
    // The player is taken away and the physics stepped again, so that the contact is over and the
    // next call begins a new one. Adding the pid gives each player a different spot.
    Place(Player(pid), {0, 0.5, 10.0F + pid});
    World().FindSystem<Physics::BuildWorldSystem>()->Update();
    World().FindSystem<Physics::StepWorldSystem>()->Update();
  }

  const Vector3 redGoal{45, 1, 0};
};

TEST_F(ViewRules, DampingFollowsSpeedAndSparesAFall) {
  // A player keeps less the faster it is: 0.965097 at speed 1, 0.89145 at 50, 0.8163 at 100 and
  // 0.666 at 250. Falling is spared, so {0, -30, 40} keeps its -30, but its z is still damped by
  // the factor for the full speed of 50. A player's slight rise of 0.5 is kept too, while the
  // ball's is damped.
  const struct {
    bool isBall;
    Vector3 before, after;
  } cases[] = {
      {false, {60, 0, 80}, {60 * 0.8163F, 0, 80 * 0.8163F}},
      {false, {250, 0.5, 0}, {250 * 0.666F, 0.5, 0}},
      {false, {0, 30, 40}, {0, 30 * 0.89145F, 40 * 0.89145F}},
      {false, {0, -30, 40}, {0, -30, 40 * 0.89145F}},
      {false, {0, 1, 0}, {0, 0.965097F, 0}},
      {true, {10, -3, 20}, {9.333, -3, 18.666}},
      {true, {10, 0.5, 20}, {9.333, 0.46665, 18.666}},
  };
  StartBattle();
  for (const auto& [isBall, before, after] : cases) {
    const Ecs::Entity body = isBall ? Ball() : Player();
    // A height of 5 lies between the pitch and the upper limit, so the rules on position stay out
    // of the result.
    Place(body, {0, 5, 0}, before);
    // The spin is there to show that damping leaves it alone.
    Get<Physics::Velocity>(body).angular = SoftVector3::Up();
    ApplyRules();
    EXPECT_THAT(VelocityOf(body), IsAbout(after));
    EXPECT_EQ(Get<Physics::Velocity>(body).angular, SoftVector3::Up());
  }
}

TEST_F(ViewRules, ABodyAboveTheLimitGoesBackAndOneInThePitchIsLifted) {
  StartBattle();
  for (const auto& [body, radius, message] : {std::tuple{Ball(), 1.0F, "大球穿模"}, {Player(1), 0.5F, "玩家穿模"}}) {
    // A height of exactly 10 is still allowed, and this pass makes the rules remember the position
    // for the return further down.
    Place(body, {3, 10, 4});
    ApplyRules();
    // Below the pitch only the height is corrected, to the body's radius; x, z and the velocity
    // stay.
    Place(body, {5, -2, 6}, {0, -7, 0});
    ApplyRules();
    EXPECT_THAT(PositionOf(body), IsAbout({5, radius, 6}));
    EXPECT_EQ(VelocityOf(body), (Vector3{0, -7, 0}));
    EXPECT_THAT(host.log.TakeErrors(), ElementsAre(message));

    Place(body, {5, 10.001, 6}, {1, 2, 3});
    // Before the battle the limit is not applied, so a body at 10.001 keeps its velocity.
    client->StartBattle = false;
    ApplyRules();
    EXPECT_EQ(VelocityOf(body), (Vector3{1, 2, 3}));
    client->StartBattle = true;
    ApplyRules();
    // The body returns to the place remembered first and not to the one it was lifted to, and it
    // loses its velocity.
    EXPECT_EQ(PositionOf(body), (Vector3{3, 10, 4}));
    EXPECT_EQ(VelocityOf(body), Vector3());
  }
}

TEST_F(ViewRules, ATouchScoresOnlyWhenTheBallHeadsForTheGoal) {
  // The gain is the whole part of the speed along x towards the goal that the player attacks:
  // -12.7 gives player 1 twelve points, where the full speed of nearly 14 would give 13. The same
  // ball moves away from player 0's goal and gives nothing, and so does a ball that is already at
  // the goal.
  const struct {
    std::uint8_t pid;
    Vector3 ball, velocity;
    unsigned gain;
  } cases[] = {{1, {0, 1, 0}, {-12.7, 3, 5}, 12},
               {0, {0, 1, 0}, {-12.7, 3, 5}, 0},
               {0, {0, 1, 0}, {40, 0, 0}, 40},
               {1, {-45, 1, 0}, {-9, 0, 0}, 0}};
  StartBattle();
  for (const auto& [pid, ball, velocity, gain] : cases) {
    // Scores carry over from case to case, so the difference is compared.
    const unsigned before = Get<PlayerComponent>(Player(pid)).Score;
    Touch(pid, ball, velocity);
    EXPECT_EQ(Get<PlayerComponent>(Player(pid)).Score - before, gain);
  }
  EXPECT_EQ(Get<BallComponent>(Ball()).RedPlayer, Player(0));
  EXPECT_EQ(Get<BallComponent>(Ball()).BluePlayer, Player(1));
  EXPECT_FLOAT_EQ(State(1).DeltaForce.ToFloat(), 0.363F) << "only the first touch after a kick counts for the charge";
  // The 12 points of player 1 are left out, because this total is the local player's.
  EXPECT_EQ(GlobalData::Instance().MyScore, 40U);
}

TEST_F(ViewRules, EventsWithoutTheBallAreDropped) {
  // Players must raise events with each other for this test, so their material is changed before
  // the battle starts.
  auto& material = *ResourceManager::Instance()->GetPhysicComponent("0")->Template;
  material.CollisionResponse = Physics::CollisionResponse::CollideAndRaiseEvents;
  StartBattle();
  Place(Player(0), {10, 0.5, 0}, {30, 0, 0});
  Place(Player(1), {11.2, 0.5, 0});
  StepView(5);
  // Proves that the two did collide; without it the next check could pass because nothing
  // happened.
  EXPECT_GT(VelocityOf(Player(1)).x, 1);
  EXPECT_FALSE(Get<PlayerComponent>(Player(0)).IsHit || Get<PlayerComponent>(Player(1)).IsHit);
  EXPECT_THAT(host.log.TakeErrors(), ElementsAre());
}

TEST_F(ViewRules, AGoalRunsItsTimeLine) {
  StartBattle();
  // A distance of exactly 3 from the goal does not count, while 2.999 does.
  Place(Ball(), redGoal - Vector3{3, 0, 0});
  ApplyRules();
  ASSERT_EQ(GlobalData::Instance().RedScore, 0);

  Place(Ball(), redGoal - Vector3{2.999, 0, 0}, {5, 0, 0});
  ApplyRules();
  EXPECT_EQ(GlobalData::Instance().RedScore, 1);
  EXPECT_EQ(Get<Physics::Velocity>(Ball()), Physics::Velocity{.angular = SoftVector3::FromFloats(0, 20000, 0)});

  const auto& node = GameController::Instance->FollowNodes.at(Ball());  // Shows the ball as the rules left it.
  // The goal's frame was the first, and these 61 hold the ball in the goal. The 63rd puts it back
  // over the middle and the 64th lets players act again.
  for (int frame = 1; frame <= 61; ++frame) {
    StepView();
    ASSERT_EQ(node->Position(), redGoal) << frame;
  }
  ApplyRules();
  EXPECT_EQ(PositionOf(Ball()), (Vector3{0, 5, 0}));
  EXPECT_EQ(Get<Physics::Velocity>(Ball()), Physics::Velocity{});
  EXPECT_FALSE(Match().EnableOperation);

  // The ball is in the goal while the time line ends, yet this pass scores nothing; the next one
  // does.
  Place(Ball(), redGoal);
  ApplyRules();
  EXPECT_TRUE(Match().EnableOperation);
  EXPECT_EQ(GlobalData::Instance().RedScore, 1);
  ApplyRules();
  EXPECT_EQ(GlobalData::Instance().RedScore, 2);
}

TEST_F(ViewRules, AGoalGoesToTheLastToucherOfTheCampThatItCountsFor) {
  StartBattle({0, 1, 2});
  std::vector<std::string> heard;
  GameGMSystem::Instance->SettlementEvent = [&](auto goal, auto scorer) { heard.push_back(goal + " " + scorer); };
  GameGMSystem::Instance->MyGoalsEvrnt = [&] { heard.emplace_back("mine"); };
  const auto score = [&](const Vector3& goal) {
    Place(Ball(), goal);
    // A goal's time line takes 64 frames, so the next goal can count when this returns.
    StepView(64);
  };

  // Nobody has touched the ball yet, so blue scores but no scorer is announced.
  score(Vector3{-45, 1, 0});
  Touch(0);
  Touch(2);
  // Blue's player 1 touches last, but the goal counts for red, so it goes to player 2, the last
  // red toucher.
  Touch(1);
  score(redGoal);
  Touch(0);
  score(redGoal);
  // A goal point whose name belongs to neither camp gives no score and no message, so red stays at
  // 2.
  ResourceManager::Instance()->GoalPoints[0]->name = "neither";
  score(redGoal);

  EXPECT_THAT(heard, ElementsAre("红方 player 2", "红方 player 0", "mine"));
  const GlobalData& data = GlobalData::Instance();
  EXPECT_EQ(std::tuple(data.RedScore, data.BlueScore, data.MyGoals), std::tuple(2, 1, 1U));
  EXPECT_EQ(Get<PlayerComponent>(Player(2)).Goals, 1U);
  EXPECT_EQ(Get<PlayerComponent>(Player(1)).Goals, 0U);
}

}  // namespace
