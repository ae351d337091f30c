/*
 * Stresses the simulation with long rests, seams, very fast spheres, crowding, overlaps and values
 * that aren't finite. The tests mostly step a TestWorld and check the state after each step, so a
 * failure names the step where it began. Random starts come from a fixed seed and repeat exactly.
 * References to bodies are read again after stepping, and in the crowd test velocities are also
 * written before each step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/physics/Near.h"
#include "platform/physics/PCG.h"
#include "platform/physics/TestWorld.h"

// What a match needs to hold with a single solver iteration.

namespace Physics {
namespace {

float Draw(PCG& random, float low, float high) {
  return random.SoftFloatInclusive(SoftFloat(low), SoftFloat(high)).ToFloat();
}

void AddFloor(TestWorld& test, bool asMesh) {
  if (asMesh) {
    test.AddFixed(Grid(40, 1.3F, test.material));
    return;
  }
  // 27 boxes, each 2 wide, lie side by side with their tops at y = 0, which puts a seam at each
  // odd x. The mesh floor has the same height but seams in other places.
  for (int i = -13; i <= 13; ++i) test.AddBox(Vec(2, 1, 54), Vec(static_cast<float>(2 * i), -0.5F, 0));
}

TEST(Robustness, ASphereRestsForAMinuteWithoutChangingABit) {
  for (const bool onMesh : {false, true}) {
    TestWorld test;
    test.material = Surface(0.5F, 0.8F);
    AddFloor(test, onMesh);
    const Body& ball = test.AddSphere(0.5F, Vec(1.01F, 0.5F, 1.29F));
    for (int i = 0; i < 3600; ++i) {
      test.Step();
      // Compared without a tolerance: rest has to be an exact fixed point, since even a tiny drift
      // per step would add up over 3600 steps. The restitution of 0.8 must not turn gravity's pull
      // in a step into a bounce.
      ASSERT_EQ(ball.pose.position, Vec(1.01F, 0.5F, 1.29F)) << onMesh << ", step " << i;
      ASSERT_EQ(ball.velocity, Velocity{});
    }
  }
}

TEST(Robustness, ABallLandsAndRollsOverSeamsWithoutHoppingOrSwerving) {
  PCG random(3, 1);
  for (int run = 0; run < 60; ++run) {
    SCOPED_TRACE(run);
    TestWorld test;
    AddFloor(test, run % 2 == 0);
    // Speed goes by run % 3 and the floor by run % 2, so each of the six combinations comes up ten
    // times in 60 runs.
    const float speed = std::array{8.0F, 60.0F, 700.0F}[run % 3];
    const float slant = Draw(random, -0.9F, 0.9F);
    const Body& ball = test.AddSphere(0.5F, Vec(Draw(random, -25, -23), 0.51F, 0), Vec(speed, 0, speed * slant / 2));
    while (ball.pose.position.x < SoftFloat(12) && !HasFailure()) {
      test.Step();
      const SoftVector3& velocity = ball.velocity.linear;
      ASSERT_NEAR(ball.pose.position.y.ToFloat(), 0.5, 0.002);
      ASSERT_NEAR(velocity.y.ToFloat(), 0, 1e-3);
      // Friction acts against the motion, so it may slow the ball but not change its heading.
      ASSERT_NEAR((velocity.z / velocity.x).ToFloat(), slant / 2, 1e-3);
      // Going from sliding to rolling leaves 5/7, about 0.714, of the speed. Anything below 0.7
      // means that a seam took some.
      ASSERT_GT(velocity.x.ToFloat(), 0.7F * speed);
    }
  }
}

TEST(Robustness, AKickedSpherePassesThroughNothing) {
  // A quarter turn about z, which stands the flat grid up to face along x.
  const auto upright = SoftQuaternion::FromFloats(0, 0, 0.70710678F, 0.70710678F);
  const ColliderPtr mesh = Grid(8, 1);
  for (int phase = 0; phase < 48; ++phase) {
    SCOPED_TRACE(phase);
    TestWorld test;
    test.settings.gravity = {};
    const Body& wall = test.AddBox(Vec(1, 8, 8), Vec(0.5F, 0, 0));
    const Body& net = test.AddFixed(mesh, Vec(0, 0, 20), upright);
    const Body& ball = test.AddSphere(0.5F, Vec(0.5F, 0, 40));
    // Phase 0 starts in contact and each phase begins a quarter unit further back. The 48 phases
    // span about 12 units, more than the 11.67 covered in a step, so the hit falls at all parts of
    // a step.
    const float start = -0.5F - 0.25F * static_cast<float>(phase);
    const Body& atWall = test.AddSphere(0.5F, Vec(start, 0, 0), Vec(700, 0, 0));
    const Body& atNet = test.AddSphere(0.5F, Vec(start, 0, 20), Vec(700, 0, 0));
    const Body& atBall = test.AddSphere(0.5F, Vec(start, 0, 40), Vec(700, 0, 0));
    test.Step(3);
    EXPECT_THAT(atWall.pose.position - wall.pose.position, Near(Vec(-1, 0, 0), 0.01));
    EXPECT_THAT(atNet.pose.position - net.pose.position, Near(Vec(-0.5F, 0, 0), 0.01));
    EXPECT_THAT(atBall.pose.position - ball.pose.position, Near(Vec(-1, 0, 0), 0.04));
    // Equal masses without a bounce share the speed: 700 / 2 = 350.
    EXPECT_THAT(ball.velocity.linear, Near(Vec(350, 0, 0), 0.01));
  }
}

TEST(Robustness, ABallStruckWithinAStepMeetsTheWallInThatStep) {
  TestWorld test;
  test.settings.gravity = {};
  // With equal masses and full restitution each hit hands over the whole velocity, so the striker
  // stops and the next sphere goes on at 720.
  test.material = Surface(0, 1);
  test.AddArena();
  test.AddSphere(0.5F, Vec(6, 6, 0), Vec(720, 0, 0));
  const Body& ball = test.AddSphere(0.5F, Vec(13.5F, 6, 0));
  const Body& last = test.AddSphere(0.5F, Vec(16.5F, 6, 0));
  test.Step();
  // The 12 units of travel are handed on: 6.5, then 2, then 3 to the wall and 0.5 back.
  EXPECT_THAT(ball.pose.position, Near(Vec(15.5F, 6, 0), 0.01));
  EXPECT_THAT(last.pose.position, Near(Vec(19, 6, 0), 0.02));
  EXPECT_THAT(last.velocity.linear, Near(Vec(-720, 0, 0), 0.01));
}

TEST(Robustness, TheSpinOfAGoalStaysFinite) {
  TestWorld test;
  test.AddFloor();
  Body& ball = test.AddSphere(1, Vec(0, 1, 0));
  // About 333 radians per step, or some 53 full turns, far beyond what a small-angle update of the
  // rotation can bear. The axis is vertical through the contact point, so friction there has no
  // lever to slow it.
  ball.velocity.angular = Vec(0, 20000, 0);
  test.Step(600);
  EXPECT_THAT(ball.pose.position, Near(Vec(0, 1, 0), 1e-3));
  EXPECT_THAT(ball.velocity.angular, Near(Vec(0, 20000, 0), 1));
  EXPECT_NEAR(Length(Rotate(ball.pose.rotation, Vec(1, 0, 0))).ToFloat(), 1, 1e-5);
}

TEST(Robustness, ACrowdCannotPressTheBallOutOfACorner) {
  for (const auto& [radius, playerMass, restitution] :
       {std::array{0.5F, 1.0F, 0.0F}, {0.5F, 100.0F, 0.5F}, {1.5F, 10.0F, 0.9F}}) {
    SCOPED_TRACE(testing::Message() << radius << ", " << playerMass);
    TestWorld test;
    test.material = Surface(0.5F, restitution);
    test.AddArena();
    // Placed touching two walls and the floor, so it has nowhere to give way.
    const Body& ball = test.AddSphere(radius, Vec(20 - radius, radius, 10 - radius));
    for (const float x : {6.0F, 8.0F, 10.0F, 12.0F, 14.0F}) {
      for (const float z : {2.0F, 4.0F}) test.AddSphere(0.5F, Vec(x, 0.5F, z), {}, playerMass);
    }
    // The arena's own bodies take the first six places, which makes spheres[0] the ball and the
    // rest the players.
    const std::span spheres = std::span(test.world.bodies).subspan(6);
    for (std::size_t step = 0; step < 600; ++step) {
      for (std::size_t i = 1; i < spheres.size(); ++i) {
        // Mostly a steady push at 30, with a burst of 667 once in 50 steps. The 7 * i shifts the
        // burst, so the ten players strike in different steps.
        const SoftFloat speed((step + 7 * i) % 50 == 0 ? 667 : 30);
        spheres[i].velocity.linear = Normalize(ball.pose.position - spheres[i].pose.position) * speed;
      }
      test.Step();
      for (const Body& sphere : spheres) ASSERT_LT(TestWorld::Escape(sphere), 0.03) << "step " << step;
      for (const Body& player : spheres.subspan(1)) {
        // Touching would be radius + 0.5, so an overlap of up to 0.15 is tolerated.
        ASSERT_GT(Length(player.pose.position - ball.pose.position).ToFloat(), radius + 0.35F) << "step " << step;
      }
    }
  }
}

TEST(Robustness, BodiesPutIntoEachOtherPartWithoutGainingSpeed) {
  TestWorld test;
  test.AddArena();
  // Sunk 0.7 into the wall and 0.3 into the floor; it has to come out to 19.5 and 0.5.
  const Body& inWall = test.AddSphere(0.5F, Vec(20.2F, 0.2F, 0));
  const Body& ball = test.AddSphere(1, Vec(0, 1, 0));
  const Body& inBall = test.AddSphere(1, Vec(0.1F, 1, 0));
  test.Step(30);
  EXPECT_THAT(inWall.pose.position, Near(Vec(19.5F, 0.5F, 0), 1e-3));
  EXPECT_THAT(inBall.pose.position - ball.pose.position, Near(Vec(2, 0, 0), 0.01));
  // Exactly zero: the overlap is undone by moving the bodies, and none of that motion may remain
  // as velocity.
  for (const Body* body : {&inWall, &ball, &inBall}) EXPECT_EQ(body->velocity, Velocity{});
}

TEST(Robustness, ABodyThatIsNotFiniteHarmsNoOther) {
  using Limits = std::numeric_limits<float>;
  // The last two are finite, but their squares overflow a float, so checking the input for NaN and
  // infinity alone wouldn't catch them.
  for (const float bad : {Limits::quiet_NaN(), Limits::infinity(), -Limits::max(), 1e30F}) {
    SCOPED_TRACE(bad);
    TestWorld test;
    test.AddFixed(Grid(8, 4));
    const Body& bystander = test.AddSphere(0.5F, Vec(0, 0.5F, 9));
    test.AddSphere(0.5F, Vec(bad, 0.5F, 0));
    // The bad value goes in turn into position, velocity, spin, rotation and a box's position,
    // since each reaches the step by its own path.
    test.AddSphere(0.5F, Vec(0, 0.5F, 0), Vec(bad, bad, 0));
    test.AddSphere(0.5F, Vec(3, 0.5F, 3)).velocity.angular = Vec(0, 0, bad);
    test.AddSphere(0.5F, Vec(-3, 0.5F, 3), Vec(1, 0, 0)).pose.rotation.x = SoftFloat(bad);
    test.AddBox(Vec(1, 1, 1), Vec(0, bad, 9));
    // A body without a collider must be tolerated as well.
    test.AddFixed(nullptr);
    test.Step(20);
    EXPECT_EQ(bystander.pose.position, Vec(0, 0.5F, 9));
    // The grid is body 0 and the bystander body 1; the ray must still find it among the broken
    // bodies.
    EXPECT_EQ(test.world.CastRay({Vec(0, 5, 9), Vec(0, 0, 9)})->body, 1U);
  }
}

}  // namespace
}  // namespace Physics
