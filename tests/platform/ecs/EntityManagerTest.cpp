/*
 * Checks that stale entity handles stay dead and that iteration runs in order of index. Each test
 * builds its own EntityManager, so indices start afresh and the expected order can be written
 * down.
 */
#include <gmock/gmock.h>

#include "platform/base/Errors.h"
#include "platform/ecs/EntityManager.h"

namespace Ecs {
namespace {

using testing::ElementsAre;

struct Position {
  // The default of 7 shows whether a component was newly made or left over from the index's
  // earlier owner.
  int x = 7;
};
struct Speed {
  int x = 0;
};

TEST(EntityManager, AHandleDoesNotReachTheEntityThatReusesItsIndex) {
  EntityManager entities;
  const Entity old = entities.CreateWith(Position{1}, Speed{2});
  entities.Destroy(old);
  const Entity fresh = entities.Create(std::vector{ComponentType::Of<Position>()});
  // Without reuse of the index the checks below would prove nothing, so the test stops here if it
  // fails.
  ASSERT_EQ(fresh.index, old.index);

  // Destroying through the stale handle must not hit the new entity; the check of its 7 below
  // relies on this.
  entities.Destroy(old);
  EXPECT_FALSE(entities.Exists(old));
  EXPECT_FALSE(entities.Exists(Entity{}));
  EXPECT_EQ(entities.Find<Position>(old), nullptr);
  EXPECT_THROW(entities.Add(old, Speed{}), ArgumentError);
  EXPECT_EQ(entities.Get<Position>(fresh).x, 7);
  EXPECT_THROW(std::ignore = entities.Get<Speed>(fresh), ArgumentError);
}

TEST(EntityManager, VisitsByIndexWhateverTheOrderInWhichComponentsWereAdded) {
  EntityManager entities;
  std::vector<Entity> made;
  for (int i = 0; i < 5; ++i) made.push_back(entities.CreateWith(Position{i}));
  for (const int i : {4, 0, 3, 1}) entities.Add(made[i], Speed{10});
  entities.Destroy(made[3]);

  entities.ForEach<Position, Speed>([](Entity, Position& position, const Speed& speed) { position.x += speed.x; });

  std::vector<int> seen;
  std::as_const(entities).ForEach<Position>([&](Entity, const Position& position) { seen.push_back(position.x); });
  // Entity 2 never got a Speed and keeps its 2, and entity 3 is gone. The order is that of the
  // indices, not 4, 0, 1.
  EXPECT_THAT(seen, ElementsAre(10, 11, 2, 14));
}

}  // namespace
}  // namespace Ecs
