/*
 * Pins the random generator to known output and each derived kind of number to the raw draws
 * behind it. Changing how a draw is mapped would change results for an existing seed, so these
 * tests compare exact values.
 */
#include <gmock/gmock.h>

#include <limits>
#include <set>

#include "platform/base/Errors.h"
#include "platform/physics/PCG.h"

namespace {

// The generator's published sample for (42, 54) is a15c02b7 7b47f409 ba1d3330 83d2f293 bfa4784b cbed606e.
// The seeding here skips the first two.
constexpr std::uint32_t kFirst = 0xBA1D'3330;
constexpr std::uint32_t kSecond = 0x83D2'F293;

// Returns a fresh generator on each call, so each expectation that uses it starts again at kFirst.
PCG Sample() { return {42, 54}; }

TEST(PCG, FollowsThePublishedSequence) {
  PCG random = Sample();
  for (const std::uint32_t expected : {kFirst, kSecond, 0xBFA4'784BU, 0xCBED'606EU})
    EXPECT_EQ(random.Uint32(), expected);
  EXPECT_NE(PCG(42, 55).Uint32(), kFirst);
}

TEST(PCG, DerivesEveryKindOfNumberFromThatSequence) {
  EXPECT_EQ(Sample().Uint32(1000), kFirst % 1000);
  EXPECT_EQ(Sample().Uint32(10, 17), 10 + kFirst % 7);
  EXPECT_EQ(Sample().Uint32RangeInclusive(10, 22), 10 + kFirst % 13);
  EXPECT_EQ(Sample().Int32(), 0x3A1D'3331);
  EXPECT_EQ(Sample().Int32Positive(), 0x3A1D'3330);
  // The first draw becomes the high half.
  EXPECT_EQ(Sample().Uint64(), 0xBA1D'3330'83D2'F293U);
  EXPECT_EQ(Sample().Uint64(1'000'000'000'000), 0xBA1D'3330'83D2'F293U % 1'000'000'000'000);
  // The low 24 bits of kFirst. Dividing by 2^24 - 1 lets the inclusive form reach its upper bound;
  // dividing by 2^24 keeps the exclusive one below it.
  const float steps = 0x1D'3330;
  EXPECT_EQ(Sample().SoftFloatInclusive(SoftFloat(0), SoftFloat(7)).ToFloat(), 7 * (steps / 16777215));
  EXPECT_EQ(Sample().SoftFloatExclusive(SoftFloat(-2), SoftFloat(5)).ToFloat(), 7 * (steps / 16777216) - 2);
}

TEST(PCG, StaysInsideEveryRangeAndRefusesAnEmptyOne) {
  PCG random = Sample();
  std::set<int> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(random.Int32RangeInclusive(-2, 1));
  EXPECT_THAT(drawn, testing::ElementsAre(-2, -1, 0, 1));
  // This range has 2^32 values, a size that wraps to 0 in 32 bits and must not be mistaken for an
  // empty range.
  EXPECT_EQ(Sample().Uint32RangeInclusive(0, std::numeric_limits<std::uint32_t>::max()), kFirst);
  EXPECT_THROW(random.Uint32(3, 3), ArgumentError);
  EXPECT_THROW(random.Uint64(0), ArgumentError);
}

}  // namespace
