/*
 * Covers stopping, signalling and handing work between threads. Blocking calls end early on a stop
 * request and return false, and destroying a Thread or ThreadPool relies on that to end its
 * hour-long waits. What the threads capture by reference is therefore declared before them, so
 * that it outlives them.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <latch>

#include "platform/base/Errors.h"
#include "platform/os/MainThreadContext.h"
#include "platform/os/Signal.h"
#include "platform/os/Thread.h"
#include "platform/os/ThreadPool.h"
#include "support/WaitUntil.h"

namespace Os {
namespace {

using namespace std::chrono_literals;
using Testing::WaitUntil;

TEST(Thread, AStopRequestEndsItsWaits) {
  Signal never;
  std::string name;
  std::vector<bool> results;
  Thread thread("ANameLongerThanTheSystemKeeps", [&] {
    name = CurrentThreadName();
    // The stop may already arrive during the first sleep, so its result is left open below. The
    // later two must then return false at once.
    results = {Sleep(1ms), Sleep(1h), never.Wait()};
  });
  ASSERT_TRUE(WaitUntil([&] { return thread.IsWaiting(); }));
  EXPECT_FALSE(thread.IsFinished());
  thread.RequestStop();
  thread.Join();
  EXPECT_TRUE(thread.IsFinished());
  EXPECT_EQ(name, "ANameLongerThanTheSystemKeeps");
  EXPECT_THAT(results, testing::ElementsAre(testing::_, false, false));
}

TEST(Thread, MayDestroyItsOwnObject) {
  std::latch assigned(1);
  std::atomic<bool> sawStop = false;
  std::unique_ptr<Thread> thread;
  thread = std::make_unique<Thread>("Self", [&] {
    // The new thread can run before make_unique's result is assigned, so it waits until thread
    // holds its own object.
    assigned.wait();
    // Joining itself must return rather than deadlock, and the stop state must stay readable after
    // the object is gone.
    thread->Join();
    thread.reset();
    sawStop = StopRequested();
  });
  assigned.count_down();
  EXPECT_TRUE(WaitUntil([&] { return sawStop.load(); }));
}

TEST(Signal, KeepsOneNotificationAndLosesNone) {
  Signal ping, pong;
  ping.Notify();
  ping.Notify();
  // The two notifications merged into one: the first wait takes it and the second finds nothing.
  EXPECT_TRUE(ping.WaitFor(0s));
  EXPECT_FALSE(ping.WaitFor(1ms));

  const Thread echo("Echo", [&] {
    while (ping.Wait()) pong.Notify();
  });
  for (int round = 0; round < 300; ++round) {
    ping.Notify();
    ASSERT_TRUE(pong.WaitFor(30s));
  }
}

TEST(ThreadPool, GrowsSoThatBlockedTasksDoNotStarveOthers) {
  // Twenty tasks plus this thread. The tasks block after counting down, so the latch opens only if
  // the pool runs all twenty at once.
  std::latch allRunning(21);
  ThreadPool pool;
  for (int task = 0; task < 20; ++task) {
    pool.Run([&] {
      allRunning.count_down();
      Sleep(1h);
    });
  }
  allRunning.arrive_and_wait();
}

TEST(ThreadPool, ParallelForVisitsEveryIndexOnceAndThrowsTheFirstFailure) {
  ThreadPool pool(2);
  std::vector<int> visits(400);
  const auto visitRow = [&](std::size_t row) {
    // Both levels share a pool of two, so callers blocked in the inner loop must not starve it.
    pool.ParallelFor(20, [&](std::size_t column) { ++visits[row * 20 + column]; });
    if (row % 7 == 3) throw Error(std::to_string(row));
  };
  // Rows 3, 10 and 17 throw; the lowest index wins, whichever failed first in time, and the other
  // rows still finish.
  EXPECT_THAT([&] { pool.ParallelFor(20, visitRow); }, testing::ThrowsMessage<Error>(testing::StrEq("3")));
  EXPECT_THAT(visits, testing::Each(1));
  pool.ParallelFor(0, [](std::size_t) { FAIL(); });
}

TEST(MainThreadContext, RunsInOrderWhatWasPostedBeforeTheCall) {
  const auto context = std::make_shared<MainThreadContext>();
  MainThreadContext::SetCurrent(context);
  std::string ran;
  Thread("Poster", [&] {
    EXPECT_EQ(MainThreadContext::Current(), nullptr);
    // Posted while RunPosted is running, so it waits for the next call.
    context->Post([&] { MainThreadContext::Current()->Post([&] { ran += "late"; }); });
    context->Post([&] { ran += "first "; });
  }).Join();
  context->RunPosted();
  EXPECT_EQ(ran, "first ");
  context->RunPosted();
  EXPECT_EQ(ran, "first late");
  MainThreadContext::SetCurrent(nullptr);
  EXPECT_EQ(MainThreadContext::Current(), nullptr);
}

}  // namespace
}  // namespace Os
