/*
 * Checks that nodes dropped by the lock-free containers are freed in time, though not while a
 * guard protects them. One test pushes millions of items through a container from two threads and
 * compares the heap before and after; the other retires nodes directly and counts those still
 * alive.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <thread>
#include <vector>

#include "containers/QueueSafe.h"
#include "containers/StackSafe.h"

namespace Net::Share {
namespace {

/// Zero under a sanitizer, whose allocator keeps its own books.
std::int64_t HeapBytes() { return static_cast<std::int64_t>(mallinfo2().uordblks); }

/// Measured while the threads still live, since their end would tidy up after them.
template <class Container>
std::int64_t BytesHeldAfterPassing(int items) {
  constexpr int kThreads = 2;
  constexpr int kBacklog = 100;
  const std::int64_t before = HeapBytes();
  Container container;
  std::atomic<int> working = kThreads;
  // Declared last, so the threads are joined before the container and the counter that they use
  // are destroyed.
  std::vector<std::jthread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&](const std::stop_token& stop) {
      for (int passed = 0, item = 0; passed < items / kThreads; passed += kBacklog) {
        for (int i = 0; i < kBacklog; ++i) container.TryAdd(i);
        // A thread takes no more than it has added itself, so the container cannot be empty here,
        // whatever the other thread does.
        for (int i = 0; i < kBacklog; ++i) ASSERT_TRUE(container.TryTake(item));
      }
      // A failed assertion returns from the thread before this line, which is why the wait below
      // also looks for failures.
      --working;
      while (!stop.stop_requested()) std::this_thread::yield();
    });
  }
  while (working > 0 && !testing::Test::HasFailure()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return HeapBytes() - before;
}

TEST(Reclamation, AContainerHoldsNoMoreThanItsBacklogNeeds) {
  if (HeapBytes() == 0) GTEST_SKIP() << "the heap cannot be measured in this build";
  EXPECT_LT(BytesHeldAfterPassing<QueueSafe<int>>(10'000'000), 128 * 1024);
  EXPECT_LT(BytesHeldAfterPassing<StackSafe<int>>(1'000'000), 128 * 1024);
}

struct CountedNode final : HazardNode {
  explicit CountedNode(std::atomic<int>& count) : alive(count) { ++alive; }
  ~CountedNode() override { --alive; }
  std::atomic<int>& alive;
};

TEST(Reclamation, AProtectedNodeOutlivesTheThreadThatRetiredItAndHoldsUpNoOther) {
  std::atomic<int> alive = 0;
  std::atomic<CountedNode*> link = new CountedNode(alive);
  const auto retireOnAnotherThread = [&] {
    const std::jthread thread([&] {
      // The node that leaves the link is retired under the link's address, which ProtectAll names
      // later. The thread is joined before the lambda returns.
      for (int i = 0; i < 1000; ++i) link.exchange(new CountedNode(alive))->Retire(&link);
    });
  };
  {
    HazardGuard guard;
    const CountedNode* const held = guard.Protect(link);
    retireOnAnotherThread();
    // Only the held node and the one now in the link are left, so one protected node did not keep
    // the other 999 retired ones.
    EXPECT_EQ(held->alive, 2);
    guard.ProtectAll(&link);
    retireOnAnotherThread();
    // The two from before and 1000 new ones: with the whole link protected, nothing may be freed.
    EXPECT_EQ(alive, 1002);
  }
  // With the guard gone, another thread's retirements also clear what the former thread left
  // behind.
  retireOnAnotherThread();
  EXPECT_EQ(alive, 1);
  // The last node was never retired, so the test still owns it.
  delete link;
}

}  // namespace
}  // namespace Net::Share
