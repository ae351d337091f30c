/*
 * Checks which pairs of bodies a step reports as touching, and with what details. Each test sets
 * up a TestWorld, steps it and reads the pairs through Touched, which sees the events of the
 * latest step only. Fast spheres cover more than eleven units in a step, so several hits can fall
 * within one.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/physics/Near.h"
#include "platform/physics/TestWorld.h"

namespace Physics {
namespace {

using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

Pairs Touched(const TestWorld& test) {
  Pairs pairs;
  for (const CollisionEvent& event : test.simulation.CollisionEvents()) pairs.emplace_back(event.bodyA, event.bodyB);
  return pairs;
}

TEST(CollisionEvents, ComeOncePerPairInTheOrderOfTheBodies) {
  TestWorld test;
  test.settings.gravity = {};
  test.material = Surface(0, 1);
  // The hit runs from the last body to the wall, and all the way back.
  test.AddSphere(0.5F, Vec(1.2F, 0, 0));
  // The wall's face is at x = 2, within reach of the chain started by the last sphere.
  test.AddBox(Vec(1, 4, 4), Vec(2.5F, 0, 0));
  test.AddSphere(0.5F, Vec(0, 0, 0));
  test.AddSphere(0.5F, Vec(-1.2F, 0, 0), Vec(600, 0, 0));
  test.Step();
  ASSERT_EQ(Touched(test), (Pairs{{0, 1}, {0, 2}, {2, 3}}));
  const ContactDetails& twice = test.simulation.CollisionEvents()[1].details;
  // Spheres 0 and 2 meet on the way out and again on the way back, and the single event sums both:
  // two impulses of 600 make 1200.
  EXPECT_EQ(twice.contactCount, 2);
  EXPECT_NEAR(twice.impulse.ToFloat(), 1200, 0.01);
  EXPECT_THAT(twice.averageContactPoint, Near(Vec(0.7F, 0, 0), 0.01));
  test.Step();
  EXPECT_EQ(Touched(test), Pairs{});
}

TEST(CollisionEvents, ANearMissIsNoTouch) {
  TestWorld test;
  test.settings.gravity = {};
  // The centre is 1.527 from the line of flight while the radii add up to 1.5, so the bounding
  // boxes overlap but the spheres don't meet. The box's edge is missed as narrowly, by 0.509
  // against 0.5.
  test.AddSphere(1, Vec(5, 1.08F, 1.08F));
  test.AddBox(Vec(2, 2, 2), Vec(8, -1.36F, -1.36F));
  // Contact would need 11.7 units of travel and one step gives 700 / 60 = 11.67, so the touch
  // belongs to the second step.
  test.AddSphere(1, Vec(13.2F, 0, 0));
  const Body& player = test.AddSphere(0.5F, {}, Vec(700, 0, 0));
  test.Step();
  EXPECT_EQ(Touched(test), Pairs{});
  EXPECT_EQ(player.velocity.linear, Vec(700, 0, 0));
  test.Step();
  EXPECT_EQ(Touched(test), (Pairs{{2, 3}}));
}

TEST(CollisionEvents, AWallShieldsWhatIsBehindIt) {
  TestWorld test;
  test.settings.gravity = {};
  test.AddSphere(0.5F, {}, Vec(700, 0, 0));
  const Body& ball = test.AddSphere(1, Vec(6, 0, 0));
  // Added after the ball, so the nearer hit has to win by distance and not by body order.
  test.AddBox(Vec(1, 4, 4), Vec(3, 0, 0));
  test.Step();
  EXPECT_EQ(Touched(test), (Pairs{{0, 2}}));
  EXPECT_EQ(ball.velocity, Velocity{});
}

TEST(CollisionEvents, FollowTheMaterialsFiltersAndShapes) {
  const auto sphere = [](CollisionResponse response, std::uint32_t collidesWith = CollisionFilter::kAllCategories) {
    return Collider::Sphere(SoftFloat(0.5F), {.collidesWith = collidesWith}, {.response = response});
  };
  using enum CollisionResponse;
  const struct {
    const char* name;
    ColliderPtr collider;
    bool rests;
    std::size_t events;
  } cases[] = {
      {"silent", sphere(Collide), true, 0},
      {"one side asks", sphere(CollideAndRaiseEvents), true, 1},
      {"no response", sphere(None), false, 0},
      {"filtered out", sphere(CollideAndRaiseEvents, 2), false, 0},
      {"no sphere", Collider::Box(Vec(1, 1, 1), {}, Surface(0, 0)), false, 0},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.name);
    TestWorld test;
    test.AddFixed(Collider::Box(Vec(4, 1, 4), {.belongsTo = 1}), Vec(0, -0.5F, 0));
    const Body& body = test.AddDynamic(expected.collider, Vec(0, 0.5F, 0));
    test.Step(2);
    // Gravity pulls in each step, so the velocity is zero only if the floor held the body. Two
    // boxes make no contact at all, which is why the last case falls.
    EXPECT_EQ(body.velocity.linear.IsZero(), expected.rests);
    EXPECT_EQ(Touched(test).size(), expected.events);
  }
}

}  // namespace
}  // namespace Physics
