#include <gmock/gmock.h>

#include "platform/base/Errors.h"
#include "platform/ecs/World.h"

namespace Ecs {
namespace {

std::string trace;

template <char Name>
struct Traced : System {
  void OnUpdate() override { trace += Name; }
  void OnDestroy() override { trace += {'~', Name}; }
};

struct A : Traced<'A'> {};
struct B : Traced<'B'> {
  void DeclareOrder(Ordering& order) const override { order.Before<A>(); }
};
struct C : Traced<'C'> {
  void DeclareOrder(Ordering& order) const override { order.After<A>(); }
};
struct D : Traced<'D'> {
  void OnStartRunning() override { trace += '+'; }
};
struct Circular : Traced<'O'> {
  void DeclareOrder(Ordering& order) const override { order.After<C>().Before<B>(); }
};
struct Failing : System {
  void OnUpdate() override { throw Error("expected"); }
};
struct Restarting : System {
  void OnUpdate() override {
    World::DisposeAll();
    World::CreateDefault("second").AddToGroup<FixedStepGroup, B>();
  }
};

class WorldTest : public testing::Test {
 protected:
  void SetUp() override { trace.clear(); }
  void TearDown() override { World::DisposeAll(); }
};

TEST_F(WorldTest, GroupsRunTheirMembersAsDeclaredAndOtherwiseAsAdded) {
  World world("test");
  auto& group = world.AddToGroup<SystemGroup, D, C, Failing, A, B, A>();
  EXPECT_THROW((world.AddToGroup<SystemGroup, Circular>()), InvalidOperationError);
  group.Update();
  group.Update();
  EXPECT_EQ(trace, "+DBACDBAC");
}

TEST_F(WorldTest, AManualGroupRunsOnlyByHand) {
  World world("test");
  auto& manual = world.AddToGroup<ManualGroup, A>();
  world.AddToGroup<FixedStepGroup, ManualGroup>().Advance(0.1);
  EXPECT_EQ(trace, "");
  manual.CustomUpdate();
  EXPECT_EQ(trace, "A");
}

TEST_F(WorldTest, TheFixedStepFollowsElapsedTimeButNotALongPause) {
  World world("test");
  auto& group = world.AddToGroup<FixedStepGroup, A>();
  for (const auto& [seconds, steps] : {std::pair{1.0 / 60, 1U}, {0.01, 0U}, {0.01, 1U}, {0.1, 6U}, {100, 20U}}) {
    trace.clear();
    group.Advance(seconds);
    EXPECT_EQ(trace.size(), steps) << seconds;
  }
  EXPECT_THROW(group.SetTimestep(0), ArgumentOutOfRangeError);
}

TEST_F(WorldTest, ASystemMayReplaceItsOwnWorld) {
  World::CreateDefault("first").AddToGroup<FixedStepGroup, A, Restarting, C>();
  World::AdvanceDefault(0.1);
  EXPECT_EQ(trace, "A~C~A");
  EXPECT_EQ(World::Default()->Name(), "second");
  World::AdvanceDefault(1.0 / 60);
  EXPECT_EQ(trace, "A~C~AB");
}

}  // namespace
}  // namespace Ecs
