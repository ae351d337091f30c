/*
 * Exercises the pool of byte segments and the pool of plain objects. Segments go back by Push, by
 * Dispose or by being dropped, and PooledCount shows which arrays the pool really accepted. The
 * pool is static, so the fixture empties it and pauses the background sweep; otherwise counts
 * would depend on earlier tests and on timing.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <thread>

#include "containers/BackgroundLoop.h"
#include "containers/GlobalConfig.h"
#include "serialization/BufferPool.h"
#include "serialization/ObjectPool.h"
#include "support/LogCapture.h"
#include "support/WaitUntil.h"

namespace Net::Share {
namespace {

using Config::GlobalConfig;

/// Starts the pool with its own sweep paused and nothing in it.
class BufferPoolTest : public testing::Test {
 protected:
  // Two sweeps are needed. The first may keep arrays used since the previous sweep, but it starts
  // a new count of use; the second then sees no use and keeps nothing.
  BufferPoolTest() {
    BufferPool::Sweep();
    GlobalConfig::ThreadPoolRun = false;
    BufferPool::Sweep();
  }

  // The segments are held together until the function ends, so count different arrays are in use
  // at once. Returning each before taking the next would need just one.
  static void TakeAndReturn(int count) {
    std::vector<Segment> taken;
    while (count-- > 0) taken.push_back(BufferPool::Take(512));
  }
};

TEST_F(BufferPoolTest, RoundsUpToASizeClass) {
  for (const auto& [size, length] : {std::pair(-1, 256), {0, 256}, {256, 256}, {257, 512}, {65537, 131072}}) {
    EXPECT_EQ(BufferPool::Take(size).Length(), length);
  }
  EXPECT_EQ(BufferPool::Take().Length(), 65536);
}

TEST_F(BufferPoolTest, TakesStorageBackOnceAndHandsItOutReset) {
  Segment first = BufferPool::Take(512);
  first.WriteByte(42);
  BufferPool::Push(first);
  // The second Push of a returned segment must add nothing, or two later callers would receive the
  // same array.
  BufferPool::Push(first);
  EXPECT_EQ(BufferPool::PooledCount(512), 1);
  EXPECT_ANY_THROW(first.WriteByte(1));

  const Segment second = BufferPool::Take(512);
  // The old 42 is still there: the array is handed out uncleared, and only the count and position
  // start over.
  EXPECT_EQ(second[0], 42);
  EXPECT_EQ(second.Count, 0);
  EXPECT_EQ(second.Position, 0);
}

TEST_F(BufferPoolTest, KeepsOnlyOwnedArraysOfAClassSize) {
  const Bytes borrowed(512);
  Segment(borrowed, 0, 512).Dispose();
  Segment(Bytes(300)).Dispose();
  // Close lets go of the array without returning it, unlike Dispose.
  BufferPool::Take(512).Close();
  EXPECT_EQ(BufferPool::PooledCount(512), 0);
  // An array that never came from the pool is accepted if the segment owns it and its length is a
  // class size.
  Segment(Bytes(512)).Dispose();
  EXPECT_EQ(BufferPool::PooledCount(512), 1);
}

TEST_F(BufferPoolTest, TakesABatchBackIntoEachSegmentsOwnClass) {
  const Bytes borrowed(512);
  std::vector<Segment> batch;
  batch.push_back(BufferPool::Take(512));
  batch.push_back(BufferPool::Take(300));
  batch.push_back(BufferPool::Take(1024));
  batch.emplace_back(borrowed, 0, 512);
  batch.emplace_back(Bytes(300));
  batch.push_back(BufferPool::Take(512));
  batch.emplace_back();
  batch[5].WriteByte(7);

  BufferPool::Push(batch);
  BufferPool::Push(batch);
  // The three are the two taken with 512 and the one taken with 300, rounded up. The borrowed
  // array, the one of 300 bytes and the empty segment are passed over.
  EXPECT_EQ(BufferPool::PooledCount(512), 3);
  EXPECT_EQ(BufferPool::PooledCount(1024), 1);
  EXPECT_ANY_THROW(batch[0].WriteByte(1));
  EXPECT_EQ(BufferPool::Take(512)[0], 7);  // The last of a batch lies on top.
}

TEST_F(BufferPoolTest, ReportsAndRecoversADroppedSegment) {
  const Testing::LogCapture log;
  BufferPool::Log = true;
  BufferPool::Take(512).Dispose();
  EXPECT_THAT(log.Lines(), testing::IsEmpty());
  TakeAndReturn(1);
  BufferPool::Log = false;
  EXPECT_TRUE(log.Has("片段内存泄漏!请检查代码正确Push内存池!"));
  // The leak is reported and the array still recovered. The count is 1 because the dropped segment
  // had reused the array that Dispose returned.
  EXPECT_EQ(BufferPool::PooledCount(512), 1);
}

TEST_F(BufferPoolTest, SweepKeepsAsManyAsWereUsedSinceTheLastOne) {
  // Taking 2 while 5 are pooled counts as a use of 2, so the sweep frees the other 3; with no use,
  // nothing stays.
  for (const int used : {5, 2, 0}) {
    TakeAndReturn(used);
    BufferPool::Sweep();
    EXPECT_EQ(BufferPool::PooledCount(512), used);
  }
}

TEST_F(BufferPoolTest, SweepRunsAgainAfterItWasStopped) {
  TakeAndReturn(3);
  BufferPool::Sweep();
  // The sweep by hand keeps 3 and restarts the count of use, so the next one in the background
  // finds none and empties the class.
  Config::BackgroundLoop::RunAll();
  EXPECT_TRUE(Testing::WaitUntil([] { return BufferPool::PooledCount(512) == 0; }));
}

TEST_F(BufferPoolTest, NeverHandsOneArrayToTwoThreadsNorFreesOneInUse) {
  std::vector<std::jthread> threads;
  for (std::uint8_t mark = 0; mark < 4; ++mark) {
    threads.emplace_back([mark] {
      for (int round = 0; round < 3000; ++round) {
        Segment segment = BufferPool::Take(256);
        std::ranges::fill(segment.Buffer(), mark);
        if (mark == 0) BufferPool::Sweep();
        // A second owner of the array would have written its own mark over part of it, and the
        // count would fall short of 256.
        ASSERT_EQ(std::ranges::count(segment.Buffer(), mark), 256);
      }
    });
  }
}

TEST(ObjectPool, HandsBackWhatWasPushedAndThenFreshValues) {
  using Pool = ObjectPool<std::vector<int>>;
  Pool::Push({1, 2});
  // Init puts one fresh value on top of the pushed one, and Take works from the top: the empty
  // value first, then 1 and 2, then a new one once the pool is empty.
  Pool::Init(1);
  EXPECT_THAT(Pool::Take(), testing::IsEmpty());
  EXPECT_THAT(Pool::Take(), testing::ElementsAre(1, 2));
  EXPECT_THAT(Pool::Take(), testing::IsEmpty());
}

}  // namespace
}  // namespace Net::Share
