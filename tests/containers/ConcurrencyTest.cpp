#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "containers/ListSafe.h"
#include "containers/QueueSafe.h"
#include "containers/StackSafe.h"

namespace Net::Share {
namespace {

constexpr int kThreads = 4;
constexpr int kItemsEach = 10'000;
constexpr int kItems = kThreads * kItemsEach;

/// On the heap, so that an item read after it was taken or freed shows.
using Item = std::shared_ptr<const int>;
using Items = std::vector<Item>;

/// Producers `put` their own ascending numbers, two at a time, while consumers `take` and an onlooker `look`s. Checks
/// that each number is taken once, and returns what each consumer took.
std::vector<std::vector<int>> PassItems(auto put, auto take, auto look) {
  std::vector<std::vector<int>> taken(kThreads);
  std::atomic<int> producing = kThreads;
  std::vector<std::jthread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&, first = thread * kItemsEach] {
      for (int n = first; n < first + kItemsEach; n += 2) put({std::make_shared<int>(n), std::make_shared<int>(n + 1)});
      --producing;
    });
    threads.emplace_back([&, thread] {
      for (bool last = false, empty = false; !(last && empty);) {
        last = producing == 0;
        const Items items = take(thread);
        for (const Item& item : items) taken[thread].push_back(*item);
        if ((empty = items.empty())) std::this_thread::yield();
      }
    });
  }
  while (producing > 0) look();
  threads.clear();

  std::vector<int> times(kItems);
  for (const auto& numbers : taken) {
    for (const int number : numbers) ++times.at(number);
  }
  EXPECT_EQ(std::count(times.begin(), times.end(), 1), kItems);
  return taken;
}

bool KeepsEachProducersOrder(const std::vector<int>& numbers) {
  std::vector<int> latest(kThreads, -1);
  return std::all_of(numbers.begin(), numbers.end(),
                     [&](int n) { return std::exchange(latest[n / kItemsEach], n) < n; });
}

std::vector<int> Numbers(const Items& items) {
  std::vector<int> numbers;
  for (const Item& item : items) numbers.push_back(*item);
  return numbers;
}

TEST(QueueSafe, ManyThreadsLoseRepeatAndReorderNothing) {
  QueueSafe<Item> queue;
  const auto put = [&](const Items& items) {
    for (const Item& item : items) queue.Enqueue(item);
  };
  const auto look = [&] {
    EXPECT_TRUE(KeepsEachProducersOrder(Numbers(queue.ToList())));
    EXPECT_LE(queue.Count(), kItems);
    std::this_thread::yield();
  };
  const auto taken = PassItems(
      put, [&](int) { return queue.GetRemoveRange(0, 3); }, look);
  EXPECT_TRUE(std::all_of(taken.begin(), taken.end(), KeepsEachProducersOrder));
}

TEST(StackSafe, ManyThreadsLoseAndRepeatNothing) {
  StackSafe<Item> stack;
  const auto take = [&](int thread) {
    Items items(thread + 1);
    items.resize(stack.TryPopRange(items));
    return items;
  };
  const auto look = [&] {
    std::vector<int> numbers = Numbers(stack.ToList());
    std::reverse(numbers.begin(), numbers.end());
    EXPECT_TRUE(KeepsEachProducersOrder(numbers));
    std::this_thread::yield();
  };
  PassItems([&](const Items& items) { stack.PushRange(items); }, take, look);
}

TEST(ListSafe, AppendingRunsWhileOthersTakeOutLosesNothing) {
  ListSafe<Item> list;
  const auto taken =
      PassItems([&](const Items& items) { list.AddRange(items); }, [&](int) { return *list.GetRemoveRange(0, 500); },
                [&] { EXPECT_EQ(list.Count() % 2, 0); });
  EXPECT_TRUE(std::all_of(taken.begin(), taken.end(), KeepsEachProducersOrder));
}

}  // namespace
}  // namespace Net::Share
