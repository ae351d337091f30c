/*
 * Checks in which order systems run, when groups step, and how worlds are disposed and replaced.
 * The systems append to one shared string, which the fixture clears before each test, so a whole
 * run can be compared as text.
 */
#include <gmock/gmock.h>

#include "platform/base/Errors.h"
#include "platform/ecs/World.h"
#include "support/TestEngine.h"

namespace Ecs {
namespace {

std::string trace;

// Adds its letter on each update, and the letter after a ~ when it is destroyed.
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
// With B before A and A before C, running after C and yet before B closes a circle.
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

  // Optional, so that a test can end the engine early and look at what is left.
  std::optional<Testing::TestEngine> host{std::in_place};
};

TEST_F(WorldTest, GroupsRunTheirMembersAsDeclaredAndOtherwiseAsAdded) {
  World world("test");
  auto& group = world.AddToGroup<SystemGroup, D, C, Failing, A, B, A>();
  EXPECT_THROW((world.AddToGroup<SystemGroup, Circular>()), InvalidOperationError);
  group.Update();
  group.Update();
  // B, A and C follow their declared order although they were added otherwise, and A runs once a
  // round despite being named twice. The + appears once because D starts running only in the first
  // round. Neither the refused Circular nor the errors of Failing stop the others.
  EXPECT_EQ(trace, "+DBACDBAC");
  EXPECT_THAT(host->log.TakeErrors(), testing::ElementsAre("expected", "expected"));
}

TEST_F(WorldTest, AManualGroupRunsOnlyByHand) {
  World world("test");
  auto& manual = world.AddToGroup<ManualGroup, A>();
  // The parent group's update passes the manual group by.
  world.AddToGroup<FixedStepGroup, ManualGroup>().Update();
  EXPECT_EQ(trace, "");
  manual.CustomUpdate();
  EXPECT_EQ(trace, "A");
}

TEST_F(WorldTest, TheMainLoopStepsTheDefaultWorldByItsTimestepAndDisposesItAtTheEnd) {
  auto& group = World::CreateDefault("test").AddToGroup<FixedStepGroup, A>();
  host->Step();
  EXPECT_EQ(trace, "A");
  EXPECT_THROW(group.SetTimestep(0), ArgumentOutOfRangeError);
  group.SetTimestep(0.125F);
  // 300 ms hold two whole steps of 125 ms, so A runs twice more.
  host->engine.Step(std::chrono::milliseconds(300));
  host.reset();
  EXPECT_EQ(trace, "AAA~A");
  EXPECT_EQ(World::Default(), nullptr);
}

TEST_F(WorldTest, ASystemMayReplaceItsOwnWorld) {
  World::CreateDefault("first").AddToGroup<FixedStepGroup, A, Restarting, C>();
  host->Step();
  // The world is disposed while Restarting runs: C goes before A, the reverse of their order, and
  // never gets its update. B waits for the next step.
  EXPECT_EQ(trace, "A~C~A");
  EXPECT_EQ(World::Default()->Name(), "second");
  host->Step();
  EXPECT_EQ(trace, "A~C~AB");
}

}  // namespace
}  // namespace Ecs
