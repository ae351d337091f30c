/*
 * Tests the small helpers around the containers: random numbers, logging, background loops, bit
 * access, array and list walks, deserializing a range, and hash entropy. The tests are mostly
 * independent, but the random seed, the log handlers and the run flag of the loops are static
 * state. A test that relies on one of them therefore sets it up itself.
 */
#include <climits>
#include <cmath>
#include <set>

#include "Raises.h"
#include "containers/ArrayExtend.h"
#include "containers/BackgroundLoop.h"
#include "containers/GlobalConfig.h"
#include "containers/Loop.h"
#include "containers/NDebug.h"
#include "containers/NetConvertBase.h"
#include "containers/RandomHelper.h"
#include "containers/RandomizedObjectEqualityComparer.h"
#include "support/WaitUntil.h"

namespace Net::Share {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

TEST(RandomSafe, ASeedFixesTheSequence) {
  RandomSafe random(0);
  EXPECT_THAT((std::array{random.Next(), random.Next(), random.Next()}),
              ElementsAre(1559595546, 1755192844, 1649316166));

  RandomHelper::InitSeed(0);
  // The bounds may come in either order. The result is 185.9 cut to a whole number, counted from 0
  // and not down from 256.
  EXPECT_EQ(RandomHelper::Range(256, 0), 185);  // 1559595546 ÷ (2^31 − 1) × 256

  // The second step is even, so the first counts as negative: −1559595546 + 2^31 − 2, from the lower bound.
  EXPECT_EQ(RandomSafe(0).Next(INT_MIN, INT_MAX), -1559595548);

  // The magnitude of INT_MIN does not fit an int, so this seed needs a substitute and shares the
  // sequence of INT_MAX.
  RandomSafe lowest(INT_MIN);
  RandomSafe highest(INT_MAX);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(lowest.Next(), highest.Next());
  EXPECT_THAT([&] { random.Next(5, 4); }, RaisesFor("minValue"));
  EXPECT_THAT([&] { random.Next(-1); }, RaisesFor("maxValue"));
}

TEST(RandomHelper, AFloatRangeAlwaysEndsWithinItsBounds) {
  // The bounds include equal, reversed, very wide and infinite ones. No multiple of 0.0001 lies
  // between 0.00012 and 0.00017, so rounding to that step would leave the range.
  const std::pair<float, float> ranges[] = {{0.1F, 0.1F},  {1.5F, 1.5F},   {2, 1},       {0.00012F, 0.00017F},
                                            {-1e9F, 1e9F}, {1e20F, 2e20F}, {0, INFINITY}};
  for (const auto& [a, b] : ranges) {
    const float value = RandomHelper::Range(a, b);
    EXPECT_TRUE(value >= std::min(a, b) && value <= std::max(a, b)) << a << ' ' << b << ' ' << value;
  }
  // NaN comes through as NaN and is not forced into a range.
  EXPECT_TRUE(std::isnan(RandomHelper::Range(NAN, 1.0F)));
  // The seed's first fraction is 0.72624, so 10000 + 7262 steps of 0.0001 give 1.7262, again with
  // the bounds reversed.
  EXPECT_EQ(RandomHelper(0).Range1(2.0F, 1.0F), 17262 * 0.0001F);
}

TEST(NDebug, StampsEachLevelAndReachesEachHandlerOncePerAddition) {
  std::vector<std::string> lines;
  const auto handler = NDebug::BindLogAll([&](const std::string& line) { lines.push_back(line); });
  // Bound twice and removed once, the handler remains once, so a line reaches it a single time.
  // The second removal silences it.
  NDebug::BindLogAll(handler);
  NDebug::RemoveLogAll(handler);
  NDebug::Log("text");
  NDebug::LogWarning(1.5F);
  NDebug::LogError(nullptr);
  NDebug::RemoveLogAll(handler);
  NDebug::Log("dropped");
  EXPECT_THAT(lines, ElementsAre(EndsWith("][Log] text"), EndsWith("][Warning] 1.5"), EndsWith("][Error] ")));

  EXPECT_EQ(NDebug::FormatLine(DateTime::FromCivil({2021, 3, 4, 9, 30, 0}), "Log", "x"),
            "[2021-03-04 09:30:00:300][Log] x");
}

TEST(BackgroundLoop, EndsWithTheFlagAndStartsAgainWheneverAsked) {
  using Config::BackgroundLoop;
  std::atomic<int> passes = 0;
  // This loop rests for an hour, so neither a restart nor the destructor may wait for its interval
  // to pass.
  const BackgroundLoop sleeper(std::chrono::hours(1), [] {});
  const BackgroundLoop loop(std::chrono::microseconds(1), [&] {
    ++passes;
    // Passes must keep coming although each one throws, or the waits below would fail.
    throw Error("a failed pass");
  });
  for (int round = 0; round < 200; ++round) {
    Config::GlobalConfig::ThreadPoolRun = false;
    // Every tenth round waits until the loop has ended. The others restart it at once, perhaps
    // while it is still ending, and it must run again either way.
    if (round % 10 == 0) {
      ASSERT_TRUE(Testing::WaitUntil([&] { return !loop.IsRunning(); }));
    }
    BackgroundLoop::RunAll();
    // Two further passes are awaited, since a single one might still belong to the run that was
    // told to stop.
    ASSERT_TRUE(Testing::WaitUntil([&, before = passes.load()] { return passes > before + 1; }));
  }
}

TEST(NetConvertBase, NumbersBitsFromOneAndEndsRunsBeforeCount) {
  std::uint8_t data = 0;
  // Bit 1 is the lowest and bit 8 the highest; 0 and 9 lie outside and change nothing. With bit 1
  // cleared again, bits 8 and 3 remain.
  for (const int bit : {0, 1, 3, 8, 9}) NetConvertBase::SetBit(data, bit, true);
  NetConvertBase::SetBit(data, 1, false);
  EXPECT_EQ(data, 0b1000'0100);
  // Bits 3, 4 and 5 are set, but the run stops before 5, so two ones come back.
  EXPECT_EQ(NetConvertBase::GetBitArray(0b0001'1100, 3, 5, 1), 0b11);
  EXPECT_EQ(NetConvertBase::GetBitArray(0xFF, 5, 5, 1), 0);
  // Bits 1 to 3 of the source, 101, replace bits 2 to 4 of the data, which also clears bit 3.
  NetConvertBase::SetBitArray(data, 2, 0b1101, 1, 4);
  EXPECT_EQ(data, 0b1000'1010);
}

TEST(ArrayExtend, CountIsAnEndIndexAndIsCheckedOnlyWhenReached) {
  const std::string letters = "abcd";
  std::string seen;
  const auto see = [&](char letter) { seen += letter; };
  ArrayExtend::For(letters, 1, 3, see);
  ArrayExtend::For(letters, 9, see);
  // The letter d at index 3 is still visited, and only index 4 raises. That is why d appears in
  // the result, while the start at 9 above visited nothing.
  EXPECT_THROW(ArrayExtend::For(letters, 3, 5, see), IndexOutOfRangeError);
  ArrayExtend::For(ArrayExtend::ToArray(std::set{'y', 'x'}),
                   [&](int index, char letter) { seen.append(index + 1, letter); });
  EXPECT_EQ(seen, "bcdxyy");
  EXPECT_THROW((void)ArrayExtend::Random(std::vector<int>()), IndexOutOfRangeError);
}

TEST(ArrayExtend, DeserializesOnlyTheGivenRange) {
  // 0x96 0x01 is the varint for 150: 22 + (1 << 7). The 0xFF at both ends must stay unread.
  const Bytes bytes = {0xFF, 0x08, 0x96, 0x01, 0xFF};
  EXPECT_EQ(ArrayExtend::Deserialize<int>(bytes, 1, 3), 150);
  // Two bytes end the varint after 0x96, which announces another byte. The range below fails
  // earlier, since 3 + 3 exceeds the five bytes.
  EXPECT_THROW((void)ArrayExtend::Deserialize<int>(bytes, 1, 2), FormatError);
  EXPECT_THROW((void)ArrayExtend::Deserialize<int>(bytes, 3, 3), ArgumentError);
}

TEST(Loop, VisitsWhatIsAppendedMeanwhile) {
  std::vector<std::string> list = {"a"};
  std::string seen;
  Loop::Foreach(list, [&](const std::string& item) {
    // The append may move the list's storage while item is still in use below, so the item handed
    // over must not live in that storage.
    if (list.size() < 3) list.push_back(item + "b");
    seen += item + ' ';
  });
  EXPECT_EQ(seen, "a ab abb ");
}

TEST(HashHelpers, EntropyIsFreshAcrossBlocksAndTellsComparersApart) {
  std::set<std::int64_t> words;
  for (int i = 0; i < 300; ++i) words.insert(HashHelpers::GetEntropy());
  EXPECT_EQ(words.size(), 300U);

  const RandomizedObjectEqualityComparer comparer;
  EXPECT_TRUE(HashHelpers::IsWellKnownEqualityComparer(&comparer));
  // The randomized comparer made from this one has entropy of its own, so the two are not equal.
  EXPECT_FALSE(comparer.Equals(*HashHelpers::GetRandomizedEqualityComparer(&comparer)));
  EXPECT_EQ(HashHelpers::GetEqualityComparerForSerialization(&comparer), nullptr);
}

}  // namespace
}  // namespace Net::Share
