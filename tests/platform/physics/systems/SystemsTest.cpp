/*
 * Checks that the physics systems carry entity components into the simulation and back. The
 * fixture puts the systems into a manually updated group and stores the step settings on an
 * entity, so nothing moves until a test calls CustomUpdate. The tests then read the components,
 * cast rays or collect collisions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/Near.h"
#include "platform/physics/TestWorld.h"
#include "platform/physics/systems/Systems.h"

namespace Physics {
namespace {

class PhysicsSystems : public testing::Test {
 protected:
  PhysicsSystems() {
    AddSystems(group);
    entities.CreateWith(TestWorld().settings);
  }

  Ecs::Entity AddFloor() {
    return entities.CreateWith(Translation{Vec(0, -0.5F, 0)}, Rotation{}, BodyCollider{Collider::Box(Vec(9, 1, 9))});
  }

  Ecs::Entity AddBall(const SoftVector3& position) {
    const ColliderPtr sphere = Collider::Sphere(SoftFloat(1), {}, Surface(0, 0));
    return entities.CreateWith(Translation{position}, Rotation{}, LocalToWorld{}, BodyCollider{sphere}, Velocity{},
                               Mass::Dynamic(sphere->GetMassProperties(), SoftFloat(1)), Damping{});
  }

  Ecs::World world{"Test"};
  Ecs::EntityManager& entities = world.Entities();
  Ecs::ManualGroup& group = world.GetOrCreateSystem<Ecs::ManualGroup>();
};

// Over 0.1 s, damping of 5 halves the speed of 20 to 10, and gravity of 100 then adds -10
// undamped. The new velocity moves the ball, from (0, 10, 0) to (1, 9, 0). Half of 20 * 0.1 is 1,
// so the rotation is (0, 1, 0, 1) normalized: a quarter turn, not 2 radians.
TEST_F(PhysicsSystems, StepTheComponentsByTheSettingsAndTheWorldsTimestep) {
  const Ecs::Entity ball = AddBall(Vec(0, 10, 0));
  entities.Get<Velocity>(ball) = {Vec(20, 0, 0), Vec(0, 20, 0)};
  entities.Get<Damping>(ball).linear = SoftFloat(5);
  world.FixedStep().SetTimestep(0.1F);
  group.CustomUpdate();
  EXPECT_THAT(entities.Get<Velocity>(ball).linear, Near(Vec(10, -10, 0), 1e-5));
  EXPECT_THAT(entities.Get<Translation>(ball).value, Near(Vec(1, 9, 0), 1e-5));
  EXPECT_THAT(entities.Get<Rotation>(ball).value.Xyz(), Near(Vec(0, 0.70710678F, 0), 1e-5));
  EXPECT_THAT(entities.Get<LocalToWorld>(ball).forward, Near(Vec(1, 0, 0), 1e-5));
  EXPECT_THAT(entities.Get<LocalToWorld>(ball).position, Near(Vec(1, 9, 0), 1e-5));
}

TEST_F(PhysicsSystems, RaysSeeTheWorldThatWasBuiltLast) {
  const auto& build = world.GetOrCreateSystem<BuildWorldSystem>();
  const Ray down{Vec(0, 5, 0), Vec(0, -5, 0)};
  const Ecs::Entity floor = AddFloor();
  EXPECT_FALSE(build.CastRay(down));
  group.CustomUpdate();
  entities.Destroy(floor);
  ASSERT_TRUE(build.CastRay(down));
  // The floor entity is already destroyed, yet the last built world still answers with it until
  // the next update.
  EXPECT_EQ(build.EntityOf(build.CastRay(down)->body), floor);
  group.CustomUpdate();
  EXPECT_FALSE(build.CastRay(down));
}

// The floor is created between the balls, so it is entityB in one pair and entityA in the other.
// Each ball has radius 1 and its centre at height 1, so it just touches the floor's top at 0.
TEST_F(PhysicsSystems, TheCollisionJobGetsTheEntitiesThatTouched) {
  const Ecs::Entity first = AddBall(Vec(-2, 1, 0));
  const Ecs::Entity floor = AddFloor();
  const Ecs::Entity second = AddBall(Vec(2, 1, 0));
  group.CustomUpdate();

  std::vector<EntityCollision> seen;
  const auto& step = world.GetOrCreateSystem<StepWorldSystem>();
  // Complete has to come before seen is read, because the job fills it.
  step.ScheduleCollisionJob([&](const EntityCollision& collision) { seen.push_back(collision); }).Complete();
  ASSERT_EQ(seen.size(), 2U);
  EXPECT_EQ(std::pair(seen[0].entityA, seen[0].entityB), std::pair(first, floor));
  EXPECT_EQ(std::pair(seen[1].entityA, seen[1].entityB), std::pair(floor, second));
  EXPECT_THAT(seen[1].details.averageContactPoint, Near(Vec(2, 0, 0), 1e-5));
  // The normal points from entityB, the ball above, towards entityA, the floor.
  EXPECT_THAT(seen[1].details.normal, Near(Vec(0, -1, 0), 1e-5));
}

}  // namespace
}  // namespace Physics
