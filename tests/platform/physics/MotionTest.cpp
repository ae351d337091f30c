/*
 * Compares the simulation with closed formulas of mechanics for falling, damping, turning,
 * bouncing, sliding and rolling. Tests set the world up first, keep a reference to a body and read
 * it again after stepping. A step lasts a sixtieth of a second, so Step(60) is one second.
 * Tolerances are kept small, so a change to the integrator or solver is likely to show here first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Near.h"
#include "platform/physics/TestWorld.h"

// The step against the arithmetic of mechanics.

namespace Physics {
namespace {

constexpr float kSeconds = TestWorld::kSeconds;
constexpr float kGravity = TestWorld::kGravity;

// Angular velocity is stored in the body's own axes, so it must be rotated before it is compared
// with a world direction.
SoftVector3 WorldSpin(const Body& body) { return Rotate(body.pose.rotation, body.velocity.angular); }

TEST(Motion, FallsFreely) {
  TestWorld test;
  const Body& ball = test.AddSphere(0.5F, Vec(0, 100, 0), Vec(3, 0, 0));
  test.Step(60);
  EXPECT_THAT(ball.velocity.linear, Near(Vec(3, -kGravity, 0), 1e-3));
  // Velocity is updated before position, so step n moves by n * g * dt². The sum of 1 to 60 is 60
  // * 61 / 2 = 1830, slightly more than the 1800 of the continuous formula.
  EXPECT_THAT(ball.pose.position, Near(Vec(3, 100 - kGravity * kSeconds * kSeconds * (60 * 61 / 2), 0), 1e-3));
}

TEST(Motion, DampsBothVelocitiesAndNeverReversesThem) {
  TestWorld test;
  test.settings.gravity = {};
  Body& ball = test.AddSphere(0.5F, {}, Vec(10, 0, 0));
  ball.velocity.angular = Vec(0, 0, 4);
  // Per step the linear factor is 1 - 0.6 / 60 = 0.99. For the spin 1 - 100 / 60 would be
  // negative, so it has to stop at zero instead of reversing.
  ball.damping = {SoftFloat(0.6F), SoftFloat(100)};
  test.Step(30);
  EXPECT_THAT(ball.velocity.linear, Near(Vec(10 * std::pow(0.99F, 30.0F), 0, 0), 1e-4));
  EXPECT_TRUE(ball.velocity.angular.IsZero());
}

TEST(Motion, TurnsAboutTheBodysOwnAxis) {
  TestWorld test;
  Body& ball = test.AddSphere(0.5F, {});
  // A quarter turn about z puts the body's x axis on the world's y axis. One second at a quarter
  // turn per second about that axis leaves it in place and swings the body's y axis to the world's
  // z.
  ball.pose.rotation = SoftQuaternion::FromFloats(0, 0, 0.70710678F, 0.70710678F);
  ball.velocity.angular = Vec(1.5707963F, 0, 0);
  test.Step(60);
  EXPECT_THAT(Rotate(ball.pose.rotation, Vec(1, 0, 0)), Near(Vec(0, 1, 0), 1e-3));
  EXPECT_THAT(Rotate(ball.pose.rotation, Vec(0, 1, 0)), Near(Vec(0, 0, 1), 1e-3));
}

TEST(Motion, BouncesToTheSquareOfTheRestitutionAndComesToRest) {
  for (const float restitution : {0.0F, 0.3F, 0.6F, 0.9F}) {
    for (const float height : {9.0F, 9.3F, 9.6F}) {
      SCOPED_TRACE(testing::Message() << restitution << " from " << height);
      TestWorld test;
      test.material = Surface(0.5F, restitution);
      test.AddFloor();
      const Body& ball = test.AddSphere(0.5F, Vec(0, 0.5F + height, 0));
      // Runs up to the first contact, so that the starting height doesn't count as the top of the
      // bounce.
      for (int i = 0; i < 60 && test.simulation.CollisionEvents().empty(); ++i) test.Step();
      float top = 0;
      for (int i = 0; i < 600; ++i) {
        test.Step();
        top = std::max(top, ball.pose.position.y.ToFloat() - 0.5F);
      }
      // Rebound speed scales with the restitution and height with its square: 0.6 from 9 gives
      // 0.36 * 9 = 3.24.
      EXPECT_NEAR(top, restitution * restitution * height, 0.03);
      EXPECT_TRUE(ball.velocity.linear.IsZero());
    }
  }
}

TEST(Motion, AHitKeepsMomentumAndGivesBackTheRestitution) {
  for (const float restitution : {0.0F, 0.5F, 1.0F}) {
    SCOPED_TRACE(restitution);
    TestWorld test;
    test.settings.gravity = {};
    test.material = Surface(0, restitution);
    const Body& player = test.AddSphere(0.5F, Vec(-5, 0, 0), Vec(600, 0, 0), 3);
    // The radii add up to 2.5 and the offset in z is 1.5, so they touch when the player is 2
    // before the ball in x. The player covers 10 units in the step, so the hit falls inside it.
    const Body& ball = test.AddSphere(2, Vec(0, 0, 1.5F));
    test.Step();
    // They meet on the normal (0.8, 0, 0.6), closing at 480, with a reduced mass of 3/4.
    const float impulse = (1 + restitution) * 480 * 0.75F;
    EXPECT_THAT(ball.velocity.linear, Near(Vec(0.8F * impulse, 0, 0.6F * impulse), 0.2));
    EXPECT_THAT(player.velocity.linear * SoftFloat(3) + ball.velocity.linear, Near(Vec(1800, 0, 0), 1e-3));

    ASSERT_EQ(test.simulation.CollisionEvents().size(), 1U);
    const ContactDetails& details = test.simulation.CollisionEvents()[0].details;
    EXPECT_THAT(details.averageContactPoint, Near(Vec(-1.6F, 0, 0.3F), 1e-3));
    // Points from the second body towards the first, against the direction of flight.
    EXPECT_THAT(details.normal, Near(Vec(-0.8F, 0, -0.6F), 1e-3));
    EXPECT_NEAR(details.impulse.ToFloat(), impulse, 0.2);
  }
}

TEST(Motion, ASlidingSphereSlowsByFrictionAndRollsAtFiveSevenths) {
  for (const StepSettings& settings : {TestWorld().settings, StepSettings{.gravity = Vec(0, -kGravity, 0)}}) {
    TestWorld test;
    test.settings = settings;
    test.AddFloor();
    const Body& ball = test.AddSphere(2, Vec(0, 2, 0), Vec(70, 0, 0), 3);
    test.Step(6);
    EXPECT_THAT(ball.velocity.linear, Near(Vec(70 - 0.5F * kGravity * 6 * kSeconds, 0, 0), 1e-3));
    test.Step(60);
    // Friction slows the slide and builds up spin until the sphere rolls, at 5/7 of 70 = 50.
    // Divided by the radius of 2 that is a spin of 25.
    EXPECT_THAT(ball.velocity.linear, Near(Vec(50, 0, 0), 1e-2));
    EXPECT_THAT(WorldSpin(ball), Near(Vec(0, 0, -25), 1e-2));
  }
}

TEST(Motion, RollsDownASlopeAtFiveSeventhsOfThePull) {
  TestWorld test;
  // Tilted about z until its normal is (−0.28, 0.96, 0).
  test.AddBox(Vec(400, 2, 400), {}, SoftQuaternion::FromFloats(0, 0, 0.14142136F, 0.98994949F));
  const Body& ball = test.AddSphere(1, Vec(-0.56F, 1.92F, 0));
  test.Step(60);
  // The pull along the slope is 0.28 g, and 5/7 of it is 0.2 g. That makes 20 after one second
  // only for a gravity of 100, so these numbers depend on kGravity.
  EXPECT_THAT(ball.velocity.linear, Near(Vec(-0.96F * 20, -0.28F * 20, 0), 1e-2));
}

TEST(Motion, ASphereSetsABoxSpinning) {
  TestWorld test;
  test.settings.gravity = {};
  test.material = Surface(0, 0);
  const Body& box = test.AddDynamic(Collider::Box(Vec(2, 2, 4), {}, test.material), {}, {}, 3);
  const Body& ball = test.AddSphere(0.5F, Vec(-2, 0, 1), Vec(46, 0, 0));
  test.Step();
  // The box's moment about y is 5, so the impulse is 46 ÷ (1 + 1/3 + 1/5).
  EXPECT_THAT(ball.velocity.linear, Near(Vec(16, 0, 0), 1e-3));
  // The impulse is 46 / (23/15) = 30. It leaves the ball 46 - 30 = 16, gives the box 30 / 3 = 10
  // and, with a lever of 1, a spin of 30 / 5 = 6.
  EXPECT_THAT(box.velocity.linear, Near(Vec(10, 0, 0), 1e-3));
  EXPECT_THAT(box.velocity.angular, Near(Vec(0, 6, 0), 1e-3));
}

}  // namespace
}  // namespace Physics
