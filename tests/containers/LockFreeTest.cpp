/*
 * Checks the queue and the stack on one thread: the order of items, their count, runs of several
 * items, walks over contents that change meanwhile, and the release of items that have left. Both
 * containers share the names TryAdd, TryTake and Clear, so one template tests ownership for the
 * two of them.
 */
#include <memory>
#include <numeric>

#include "Raises.h"
#include "containers/QueueSafe.h"
#include "containers/StackSafe.h"

namespace Net::Share {
namespace {

using testing::ElementsAre;

TEST(QueueSafe, KeepsOrderAndCountAcrossSegments) {
  for (const int count : {0, 1, 31, 32, 33, 100}) {
    std::vector<int> items(count);
    std::iota(items.begin(), items.end(), 1);
    QueueSafe<int> queue(items);
    EXPECT_EQ(queue.ToArray(), items);
    int item = -1;
    for (const int expected : items) {
      // Items are numbered from 1, so before item k is taken, count − k + 1 remain: with 33 items
      // and k = 33, one.
      EXPECT_EQ(queue.Count(), count - expected + 1);
      ASSERT_TRUE(queue.TryPeek(item) && item == expected);
      ASSERT_TRUE(queue.TryDequeue(item) && item == expected);
    }
    EXPECT_FALSE(queue.TryDequeue(item));
    // A failed take overwrites its output with the default value; with no items at all, this
    // replaces the −1 from above.
    EXPECT_EQ(item, 0);
    queue.Enqueue(7);
    EXPECT_THAT(queue.ToList(), ElementsAre(7));
  }
}

TEST(StackSafe, PushesAndPopsRunsNewestFirst) {
  const std::vector<int> items = {1, 2, 3};
  StackSafe<int> stack(items);
  stack.PushRange(items, 1, 2);
  stack.Push(4);
  EXPECT_THAT(stack.ToArray(), ElementsAre(4, 3, 2, 3, 2, 1));

  std::vector<int> popped(7, -1);
  EXPECT_EQ(stack.TryPopRange(popped, 0, 3), 3);
  EXPECT_EQ(stack.Count(), 3);
  // Five are asked for but three are left. They go to indices 1 to 3 and overwrite the 3 and 2 of
  // the first run.
  EXPECT_EQ(stack.TryPopRange(popped, 1, 5), 3);
  EXPECT_THAT(popped, ElementsAre(4, 3, 2, 1, -1, -1, -1));
  EXPECT_FALSE(stack.TryPop(popped[0]));
  EXPECT_EQ(popped[0], 0);

  EXPECT_THAT([&] { stack.PushRange({}); }, RaisesFor("startIndex"));
  // The start 9 is out of range too, so this also fixes that count is checked first.
  EXPECT_THAT([&] { stack.TryPopRange(popped, 9, -1); }, RaisesFor("count"));
  EXPECT_THAT([&] { stack.PushRange(items, 1, 3); },
              Raises<ArgumentError>("ConcurrentStack_PushPopRange_InvalidCount"));
}

TEST(StackSafe, AWalkStillSeesWhatIsPoppedUnderIt) {
  StackSafe<std::string> stack;
  const std::string text(40, 'x');
  for (int i = 0; i < 200; ++i) stack.Push(text);
  int seen = 0;
  stack.Walk([&](const std::string& item) {
    // The first visit empties the whole stack, yet the walk must still reach the other 199 items
    // with their text intact.
    for (std::string popped; stack.TryPop(popped);) EXPECT_EQ(popped, text);
    seen += item == text ? 1 : 0;
    return true;
  });
  EXPECT_EQ(seen, 200);
}

template <template <class> class Container>
void ExpectToLetGoOfItems() {
  const auto item = std::make_shared<int>();
  {
    Container<std::shared_ptr<int>> container;
    for (int i = 0; i < 40; ++i) container.TryAdd(item);
    std::shared_ptr<int> taken;
    container.TryTake(taken);
    // 39 in the container, one in taken and the original make 41. A copy left behind in the
    // vacated place would make 42.
    EXPECT_EQ(item.use_count(), 41);
    container.Clear();
    EXPECT_EQ(item.use_count(), 2);
    // One item goes back in, so that the destructor has something to release as well.
    container.TryAdd(item);
  }
  EXPECT_EQ(item.use_count(), 1);

  // A unique_ptr cannot be copied, so this compiles only if items are moved in and out.
  Container<std::unique_ptr<int>> owners;
  owners.TryAdd(std::make_unique<int>(5));
  std::unique_ptr<int> owner;
  EXPECT_TRUE(owners.TryTake(owner) && *owner == 5);
}

TEST(QueueSafe, HoldsNoItemThatHasLeftIt) { ExpectToLetGoOfItems<QueueSafe>(); }
TEST(StackSafe, HoldsNoItemThatHasLeftIt) { ExpectToLetGoOfItems<StackSafe>(); }

TEST(QueueSafe, AnEnumeratorShowsTheMomentWhenItWasMade) {
  QueueSafe<int> queue(std::vector{1, 2});
  auto walk = queue.GetEnumerator();
  queue.Clear();
  queue.Enqueue(3);
  std::vector<int> seen;
  while (walk.MoveNext()) seen.push_back(walk.Current());
  EXPECT_THAT(seen, ElementsAre(1, 2));
  EXPECT_THROW(walk.Reset(), NotSupportedError);
}

}  // namespace
}  // namespace Net::Share
