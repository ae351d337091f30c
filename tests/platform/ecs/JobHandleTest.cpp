/*
 * Checks that chained jobs run in order, start unasked and pass errors on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/ecs/JobHandle.h"
#include "support/WaitUntil.h"

namespace Ecs {
namespace {

TEST(JobHandle, EachJobOfAChainSeesAllThatTheOneBeforeWrote) {
  std::vector<std::size_t> values(64);
  std::vector<std::size_t> mirrored(64);
  JobHandle last;
  for (int round = 0; round < 20; ++round) {
    last = JobHandle::ScheduleFor(
        64, [&](std::size_t i) { mirrored[i] = values[63 - i] + i; }, last);
    last = JobHandle::Schedule([&] { values = mirrored; }, last);
  }
  last.Complete();
  // Two rounds undo the mirroring and add (63 - i) + i = 63 to each value, so twenty rounds give
  // 10 * 63.
  EXPECT_EQ(values, std::vector<std::size_t>(64, 10 * 63));
}

TEST(JobHandle, RunsUnaskedAndPassesItsErrorDownTheChain) {
  std::atomic<int> runs = 0;
  const JobHandle failing = JobHandle::Schedule([&] {
    ++runs;
    throw FormatError("expected");
  });
  // Nobody has called Complete yet, so the job must have started by itself.
  ASSERT_TRUE(Testing::WaitUntil([&] { return runs == 1; }));
  EXPECT_THROW(JobHandle::Schedule([&] { ++runs; }, failing).Complete(), FormatError);
  // The second job never ran, as the one it waits for had failed.
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace Ecs
