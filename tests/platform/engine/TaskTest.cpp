/*
 * Checks how coroutines wait, finish, fail and stop as frames pass. Small helper coroutines finish
 * or throw after a given number of frames, and the tests step the engine and look at results,
 * counters and the error log. To see whether a stopped coroutine is really gone, some hold a
 * shared pointer whose use count drops when their frame is freed.
 */
#include <gmock/gmock.h>

#include "platform/engine/Scene.h"
#include "platform/engine/Waits.h"
#include "support/TestEngine.h"

namespace Host {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

struct TaskTest : testing::Test, Testing::TestEngine {};

// A negative value stands for failure, which comes only after the wait.
Task<int> After(int frames, int value) {
  co_await DelayFrames(frames);
  if (value < 0) throw Error("failed " + std::to_string(value));
  co_return value;
}

Task<int> Twice(Task<int> task) {
  // Awaiting must leave the result in the task, or the second wait would find nothing.
  const int first = co_await task;
  co_return first + co_await task;
}

struct Worker : Component {
  Task<> Retry() {
    for (;;) {
      try {
        co_await Attempt();
      } catch (const Error&) {
        ++failures;
      }
    }
  }

  Task<> Attempt() {
    // This copy lives in the coroutine's frame, so the use count is 2 while it waits and 1 once
    // the frame is freed.
    const auto held = resource;
    co_await Until([&] { return *held > 0; });
  }

  Routine Count(int stopAt) {
    for (;;) {
      // Called from inside the routine it stops. The routine still runs on to its next wait and is
      // not resumed from there.
      if (++steps == stopAt) StopRoutines();
      co_await NextFrame();
    }
  }

  std::shared_ptr<int> resource = std::make_shared<int>(0);
  int failures = 0;
  int steps = 0;
};

TEST_F(TaskTest, CanBeAwaitedTwiceAndByMany) {
  const Task<int> slow = After(2, 21);
  const Task<int> a = Twice(slow);
  const Task<int> b = Twice(slow);
  Step();
  // Asking for the result of an unfinished task is an error and does not block.
  EXPECT_THROW(a.Result(), InvalidOperationError);
  Step();
  EXPECT_EQ(a.Result(), 42);
  EXPECT_EQ(b.Result(), 42);
  EXPECT_EQ(Twice(slow).Result(), 42);
  EXPECT_THROW(Twice({}).Result(), NullReferenceError);
}

TEST_F(TaskTest, AllWaitsForTheSlowestEvenAfterAFailureAndAnyForTheFastest) {
  const std::vector tasks{After(3, 1), After(1, -2), After(2, 3)};
  const Task<> all = WhenAll(tasks);
  const auto any = WhenAny(tasks);
  Step(2);
  // Index 1 fails after one frame and is the first to be done; failing counts as finishing.
  EXPECT_EQ(any.Result(), 1u);
  EXPECT_FALSE(all.IsDone());
  Step();
  // The failure from the first frame is reported only after the slowest task, three frames in.
  EXPECT_THAT([&] { all.Result(); }, testing::ThrowsMessage<Error>("failed -2"));
  EXPECT_TRUE(WhenAll<int>({}).IsDone());
}

TEST_F(TaskTest, OnlyErrorsThatNobodyObservedAreLogged) {
  After(1, -1);
  // The inner error is observed by the coroutine awaiting it, so it is logged once, for the outer
  // task that nobody looks at.
  Twice(After(1, -2));
  {
    const Task<int> observed = After(1, -3);
    Step();
    EXPECT_THROW(observed.Result(), Error);
  }
  After(1, 1).Stop();
  EXPECT_THAT(log.TakeErrors(), ElementsAre("failed -1", "failed -2"));
}

TEST_F(TaskTest, DelaysFollowRealTimeAndCanBeCanceled) {
  CancellationSource source;
  const Task<> second = Delay(1s);
  const Task<> canceled = Delay(1h, source.Token());
  engine.Step(999ms);
  EXPECT_FALSE(second.IsDone());
  source.Cancel();
  engine.Step(1ms);
  EXPECT_TRUE(second.IsDone());
  EXPECT_THROW(canceled.Result(), CanceledError);
}

TEST_F(TaskTest, MemberCoroutinesEndWithTheirComponentWithoutRunningAgain) {
  // The lock keeps the component's memory alive, so its fields can be read after it has been
  // destroyed.
  const auto worker = Ref(&SceneObject::Create("worker").Add<Worker>()).Lock();
  const Task<> retrying = worker->Retry();
  Step();
  EXPECT_EQ(worker->resource.use_count(), 2);
  worker->Owner().Destroy();
  Step(2);
  EXPECT_EQ(worker->resource.use_count(), 1);
  EXPECT_EQ(worker->failures, 0);
  EXPECT_THROW(retrying.Result(), CanceledError);
}

TEST_F(TaskTest, RoutinesWaitToBeStartedAndMayStopThemselves) {
  Worker& worker = SceneObject::Create("worker").Add<Worker>();
  Routine routine = worker.Count(3);
  EXPECT_EQ(worker.steps, 0);
  worker.StartRoutine(std::move(routine));
  // Starting runs the routine at once up to its first wait.
  EXPECT_EQ(worker.steps, 1);
  const Task<> notARoutine = worker.Attempt();
  Step(5);
  EXPECT_EQ(worker.steps, 3);
  // Stopping routines leaves a plain task of the same component alone.
  EXPECT_FALSE(notARoutine.IsDone());
  EXPECT_THAT(log.TakeErrors(), IsEmpty());
}

TEST(Engines, LiveOneAfterAnotherAndLeaveNoCoroutineBehind) {
  const auto resource = std::make_shared<int>();
  for (int run = 0; run < 2; ++run) {
    EXPECT_THROW((void)NextFrame(), InvalidOperationError);
    Testing::TestEngine test;
    EXPECT_THROW(Engine(), InvalidOperationError);
    EXPECT_EQ(Time::Current().Frame(), 0);
    // This waits for a task that nobody completes, so only the end of the engine can free it. The
    // pointer is a parameter and not a capture because the lambda itself is gone after this
    // statement.
    [](std::shared_ptr<int>) -> Task<> { co_await TaskSource<>().GetTask(); }(resource);
    test.Step();
    // Still 2 in the second run, so the first engine freed its coroutine.
    EXPECT_EQ(resource.use_count(), 2);
  }
  EXPECT_EQ(resource.use_count(), 1);
}

}  // namespace
}  // namespace Host
