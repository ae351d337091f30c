/*
 * Checks shapes, masses, materials, filters and ray casts against plain geometry. The first tests
 * build colliders directly and expect ArgumentError for bad measures; the ray tests place shapes
 * in a TestWorld and ask for the closest hit along a segment. Bodies are identified by the order
 * in which they were added, so reordering the Add calls changes the expected numbers.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/base/Errors.h"
#include "platform/physics/Near.h"
#include "platform/physics/PCG.h"
#include "platform/physics/TestWorld.h"

namespace Physics {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Collider, RefusesMeasuresThatAreNotPositiveAndFinite) {
  // NaN fails every ordered comparison, so a check written as "bad if <= 0" would let it through.
  for (const float bad : {0.0F, -1.0F, kInfinity, kNaN}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW((void)Collider::Sphere(SoftFloat(bad)), ArgumentError);
    EXPECT_THROW((void)Collider::Box(Vec(1, 1, bad)), ArgumentError);
    EXPECT_THROW((void)Mass::Dynamic(MassProperties::OfSphere(SoftFloat(1)), SoftFloat(bad)), ArgumentError);
  }
  EXPECT_THROW((void)Collider::Sphere(SoftFloat(1), {}, Surface(-1, 0)), ArgumentError);
  EXPECT_THROW((void)Collider::Sphere(SoftFloat(1), {}, Surface(0, kNaN)), ArgumentError);
}

TEST(Collider, RefusesABrokenMeshAndAcceptsOneWithNoArea) {
  const auto mesh = [](float x, TriangleIndices triangle) {
    // All three vertices lie on the x axis, so the triangle has no area. It is accepted but can't
    // be hit, whereas an index outside 0 to 2 is refused.
    return Collider::Mesh(std::array{Vec(0, 0, 0), Vec(x, 0, 0), Vec(2, 0, 0)}, std::span(&triangle, 1));
  };
  EXPECT_THAT([&] { mesh(1, {0, 1, 3}); }, testing::ThrowsMessage<ArgumentError>(testing::HasSubstr("vertex 3")));
  EXPECT_THROW(mesh(1, {-1, 1, 2}), ArgumentError);
  EXPECT_THROW(mesh(kNaN, {0, 1, 2}), ArgumentError);
  EXPECT_FALSE(mesh(1, {0, 1, 2})->CastRay(Vec(1, 1, 0), Vec(0, -2, 0)));
}

TEST(Collider, HasTheInertiaOfItsSolid) {
  // A solid sphere has the moment 2/5 m r², here 2/5 * 5 * 4 = 8, and 1/8 is 0.125.
  const Mass sphere = Mass::Dynamic(Collider::Sphere(SoftFloat(2))->GetMassProperties(), SoftFloat(5));
  EXPECT_EQ(sphere.inverseMass, SoftFloat(0.2F));
  EXPECT_THAT(sphere.inverseInertia, Near(Vec(0.125F, 0.125F, 0.125F), 1e-7));
  const Mass box = Mass::Dynamic(Collider::Box(Vec(1, 2, 3))->GetMassProperties(), SoftFloat(12));
  // About x the moment is m (y² + z²) / 12 = 12 * (4 + 9) / 12 = 13; the other axes give 10 and 5
  // in the same way.
  EXPECT_THAT(box.inverseInertia, Near(Vec(1.0F / 13, 1.0F / 10, 1.0F / 5), 1e-7));
}

TEST(Material, CombinesByTheLaterMode) {
  using enum CombineMode;
  for (const auto& [mode, expected] :
       {std::pair{GeometricMean, 0.5F}, {Minimum, 0.25F}, {Maximum, 1.0F}, {ArithmeticMean, 0.625F}}) {
    // The mode is set on one side for friction and on the other for restitution, with the opposite
    // side left at its default, so it has to win from either position. For 0.25 and 1 the
    // geometric mean is 0.5 and the arithmetic mean 0.625.
    const Material low{.friction = SoftFloat(0.25F), .frictionCombine = mode, .restitution = SoftFloat(0.25F)};
    const Material high{.friction = SoftFloat(1), .restitution = SoftFloat(1), .restitutionCombine = mode};
    EXPECT_EQ(CombinedFriction(low, high).ToFloat(), expected);
    EXPECT_EQ(CombinedRestitution(low, high).ToFloat(), expected);
  }
}

TEST(CollisionFilter, NeedsBothSidesToAgreeUnlessAGroupDecides) {
  EXPECT_TRUE((CollisionFilter{1, 2}.Meets({2, 1})));
  EXPECT_FALSE((CollisionFilter{1, 2}.Meets({2, 4})));
  EXPECT_FALSE((CollisionFilter{1, 4}.Meets({2, 1})));
  // The masks disagree here, but a shared positive group forces a meeting. A shared negative group
  // forbids one, and with different groups the masks decide again.
  EXPECT_TRUE((CollisionFilter{1, 4, 7}.Meets({2, 4, 7})));
  EXPECT_FALSE((CollisionFilter{1, 2, -7}.Meets({2, 1, -7})));
  EXPECT_TRUE((CollisionFilter{1, 2, -7}.Meets({2, 1, -8})));
}

TEST(RayCast, HitsEachShapeWhereGeometrySays) {
  TestWorld test;
  test.AddSphere(0.5F, Vec(10, 1, 0));
  // Turned by 45 degrees about z, so an edge points up at height 1.41421. At x = 20.5, half a unit
  // aside, the surface is at 0.91421.
  test.AddBox(Vec(2, 2, 2), Vec(20, 0, 0), SoftQuaternion::FromFloats(0, 0, 0.38268343F, 0.92387953F));
  test.AddFixed(Grid(4, 1), Vec(30, 2, 0));
  test.AddBox(Vec(2, 2, 2), Vec(40, 0, 0));

  constexpr float kDiagonal = 0.70710678F;
  const struct {
    const char* name;
    SoftVector3 start, end, position, normal;
  } hits[] = {
      {"sphere from afar", Vec(10.3F, 1000, 0), Vec(10.3F, 0, 0), Vec(10.3F, 1.4F, 0), Vec(0.6F, 0.8F, 0)},
      {"turned box", Vec(20.5F, 9, 0), Vec(20.5F, 0, 0), Vec(20.5F, 0.91421F, 0), Vec(kDiagonal, kDiagonal, 0)},
      {"mesh from above", Vec(30, 4, 0), Vec(31, 0, 1), Vec(30.5F, 2, 0.5F), Vec(0, 1, 0)},
      {"mesh from below", Vec(29, 0, 0), Vec(29, 9, 0), Vec(29, 2, 0), Vec(0, -1, 0)},
      {"box from the side", Vec(45, 2, 0), Vec(39, -1, 0), Vec(41, 0, 0), Vec(1, 0, 0)},
      {"from inside", Vec(40, 0.9F, 0), Vec(40, -9, 0), Vec(40, 0.9F, 0), Vec(0, 1, 0)},
  };
  // The sphere is hit 0.3 beside its centre, where a radius of 0.5 leaves a height of 0.4: hence y
  // = 1.4 and the normal (0.6, 0.8, 0). A ray that starts inside a shape reports its own start,
  // with the normal facing back along the ray.
  for (const auto& expected : hits) {
    SCOPED_TRACE(expected.name);
    const auto hit = test.world.CastRay({expected.start, expected.end});
    ASSERT_TRUE(hit);
    EXPECT_THAT(hit->position, Near(expected.position, 1e-3));
    EXPECT_THAT(hit->normal, Near(expected.normal, 1e-3));
  }

  for (const float x : {10.0F, 20.0F, 30.0F, 40.0F}) {
    SCOPED_TRACE(x);
    // The highest surface is the mesh at 2, so a ray that ends at 2.1 stops just short of all
    // four.
    EXPECT_FALSE(test.world.CastRay({Vec(x, 9, 0), Vec(x, 2.1F, 0)})) << "too short";
    EXPECT_FALSE(test.world.CastRay({Vec(x, 3, 0), Vec(x, 9, 0)})) << "away";
    EXPECT_FALSE(test.world.CastRay({Vec(x, 9, 2.1F), Vec(x, -9, 2.1F)})) << "beside";
    EXPECT_FALSE(test.world.CastRay({Vec(x, 3, 0), Vec(x, 3, 0)})) << "no length";
    EXPECT_FALSE(test.world.CastRay({Vec(x, kNaN, 0), Vec(x, -9, 0)})) << "not a number";
  }
}

TEST(RayCast, TakesTheClosestOfTheCategoriesAskedFor) {
  constexpr std::uint32_t kPitch = 1 << 10;
  TestWorld test;
  for (const auto& [height, category] : {std::pair{1.0F, kPitch}, {3.0F, kPitch}, {5.0F, 1}, {-1.0F, kPitch}}) {
    test.AddFixed(Collider::Box(Vec(1, 1, 1), {.belongsTo = category}), Vec(0, height, 0));
  }
  // Bodies 0 to 3 stand at heights 1, 3, 5 and -1. Without a filter the box at 5 is hit first;
  // asking for kPitch alone passes through it to body 1.
  EXPECT_EQ(test.world.CastRay({Vec(0, 9, 0), Vec(0, -9, 0)})->body, 2U);
  EXPECT_EQ(test.world.CastRay({Vec(0, 9, 0), Vec(0, -9, 0), {.collidesWith = kPitch}})->body, 1U);
  EXPECT_FALSE(test.world.CastRay({Vec(0, 9, 0), Vec(0, 4, 0), {.collidesWith = kPitch}}));
}

TEST(RayCast, FindsNoCrackInAMesh) {
  const ColliderPtr mesh = Grid(20, 0.7F);
  PCG random(1, 1);
  for (int i = 0; i < 2000; ++i) {
    const SoftFloat x = random.SoftFloatInclusive(SoftFloat(-6), SoftFloat(6));
    const SoftFloat line = SoftFloat(random.Int32RangeInclusive(-1, 1)) * SoftFloat(0.7F);
    // Aims exactly at the edges between triangles: even rounds at a line of constant z, odd ones
    // at a diagonal. Both stay inside the mesh, so a miss means that neither neighbour claimed the
    // edge. The fixed seed repeats the same rays on each run.
    const SoftVector3 onSeam{x, SoftFloat(1000), i % 2 == 0 ? line : line - x};
    ASSERT_TRUE(mesh->CastRay(onSeam, Vec(0, -1001, 0))) << i;
  }
}

}  // namespace
}  // namespace Physics
