/*
 * Holds the software floating point to the processor's own results, bit for bit. Disagreement runs
 * one pair of bit patterns through the arithmetic, comparisons and conversions and names the first
 * mismatch; one test feeds it chosen edge values, another seeded random pairs. The remaining tests
 * pin down single figures, limits and the evaluation order of the vector and quaternion functions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/physics/Near.h"
#include "platform/physics/TestWorld.h"

namespace {

using Physics::Vec;

// Compares bits, so 0 and -0 count as different, while any hardware NaN stands for the one pattern
// of SoftFloat::NaN().
bool Same(SoftFloat soft, float hard) {
  return soft.Bits() == (std::isnan(hard) ? SoftFloat::NaN() : SoftFloat(hard)).Bits();
}

// Casting an out-of-range float to an integer is undefined, so this clamps first: 3e9F becomes
// 2147483647 as int32, and -1 becomes 0 as uint32. The clamp works in double because float cannot
// hold either type's maximum exactly.
template <class Integer>
Integer Saturated(float value) {
  using Limits = std::numeric_limits<Integer>;
  return std::isnan(value) ? 0 : static_cast<Integer>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

/// The first operation whose result is not the hardware's, or null.
const char* Disagreement(std::uint32_t bitsA, std::uint32_t bitsB) {
  const auto a = SoftFloat::FromBits(bitsA);
  const auto b = SoftFloat::FromBits(bitsB);
  const float x = a.ToFloat();
  const float y = b.ToFloat();
  // The shift by 0 to 31 bits yields integers of all magnitudes, not mostly huge ones.
  const auto integer = static_cast<std::int32_t>(bitsA) >> (bitsB % 32);
  if (!Same(a + b, x + y)) return "+";
  if (!Same(a - b, x - y)) return "-";
  if (!Same(a * b, x * y)) return "*";
  if (!Same(a / b, x / y)) return "/";
  if (!Same(Sqrt(a), std::sqrt(x))) return "Sqrt";
  if ((a <=> b) != (x <=> y) || (a == b) != (x == y)) return "comparison";
  if (a.ToInt32() != Saturated<std::int32_t>(x)) return "ToInt32";
  if (a.ToUInt32() != Saturated<std::uint32_t>(x)) return "ToUInt32";
  if (!Same(SoftFloat(integer), static_cast<float>(integer))) return "from int32";
  if (!Same(SoftFloat(bitsA), static_cast<float>(bitsA))) return "from uint32";
  return nullptr;
}

// 29 exponents, 10 fractions and 2 signs make 580 values, hence 336,400 ordered pairs. Exponent 0
// covers zeros and subnormals, 255 infinities and NaNs.
TEST(SoftFloat, EqualsTheHardwareOnEveryPairOfEdgeValues) {
  std::vector<std::uint32_t> edges;
  for (const std::uint32_t exponent : {0,   1,   2,   23,  24,  25,  63,  64,  94,  95,  102, 103, 104, 125, 126,
                                       127, 128, 150, 151, 152, 157, 158, 159, 160, 190, 191, 253, 254, 255}) {
    for (const std::uint32_t fraction : {0, 1, 2, 3, 0x3504F3, 0x3FFFFF, 0x400000, 0x400001, 0x7FFFFE, 0x7FFFFF}) {
      edges.push_back(exponent << 23 | fraction);
      edges.push_back(edges.back() | SoftFloat::kSignBit);
    }
  }
  for (const std::uint32_t a : edges) {
    for (const std::uint32_t b : edges) ASSERT_STREQ(Disagreement(a, b), nullptr) << std::hex << a << ", " << b;
  }
}

TEST(SoftFloat, EqualsTheHardwareOnTenMillionSeededPairs) {
  // Pairs of any bits seldom cancel or tie, so most share their upper bits or lack their lower ones.
  constexpr std::uint32_t kDiffering[] = {0xFFFF'FFFF, 0x8FFF'FFFF, 0x80FF'FFFF, 0x8000'00FF};
  // Clearing the low 11 bits leaves 13 significant ones, so a product has at most 26 and often
  // falls exactly between two floats.
  constexpr std::uint32_t kKept[] = {0xFFFF'FFFF, 0xFFFF'FFFF, 0xFFFF'F800};
  std::mt19937_64 random(5);
  for (int i = 0; i < 10'000'000; ++i) {
    const std::uint64_t bits = random();
    const auto a = static_cast<std::uint32_t>(bits) & kKept[i % 3];
    // The periods 4 and 3 share no factor, so all twelve pairings of the masks take turns.
    const auto b = a ^ (static_cast<std::uint32_t>(bits >> 32) & kDiffering[i % 4] & kKept[i % 3]);
    if (const char* operation = Disagreement(a, b)) FAIL() << operation << " of " << std::hex << a << ", " << b;
  }
}

TEST(SoftFloat, GivesTheFiguresOfTheChargeRules) {
  const auto kickSpeed = [](SoftFloat charge) { return (charge * SoftFloat(50)) * (charge / SoftFloat(30)); };
  EXPECT_EQ((SoftFloat(1) * (SoftFloat(33) / SoftFloat(100))).ToFloat(), 0.33000001F);
  EXPECT_EQ((SoftFloat(0.1F) * (SoftFloat(33) / SoftFloat(100))).ToFloat(), 0.033000004F);
  EXPECT_EQ(kickSpeed(SoftFloat(20)).ToFloat(), 666.6667F);
  EXPECT_EQ(kickSpeed(SoftFloat(10)).ToFloat(), 166.66667F);
}

TEST(SoftFloat, ClampPrefersTheLowerLimitAndNumbers) {
  // With crossed limits the lower one wins: 5 is cut to 2, then raised to 3.
  EXPECT_EQ(Clamp(SoftFloat(5), SoftFloat(3), SoftFloat(2)), SoftFloat(3));
  EXPECT_EQ(Clamp(SoftFloat::NaN(), SoftFloat(1), SoftFloat(2)), SoftFloat(2));
  EXPECT_EQ(Max(SoftFloat(-1), SoftFloat::NaN()), SoftFloat(-1));
}

TEST(SoftVector3, KeepsTheOrderOfOperations) {
  // The sum runs from x to z. Here the large terms cancel before 1 is added; below, 1 is lost in
  // 1e8 first.
  EXPECT_EQ(Dot(Vec(1e8F, -1e8F, 1), Vec(1, 1, 1)), SoftFloat(1));
  EXPECT_EQ(Dot(Vec(1, 1e8F, -1e8F), Vec(1, 1, 1)), SoftFloat(0));
  // A division would give exactly 1.
  EXPECT_EQ(Normalize(Vec(41, 0, 0)).x.ToFloat(), 0.99999994F);
  EXPECT_TRUE(Normalize(SoftVector3::Zero()).x.IsNaN());
}

TEST(SoftQuaternion, RotatesComposesAndInverts) {
  const auto quarterAboutY = SoftQuaternion::FromFloats(0, 0.70710678F, 0, 0.70710678F);
  const auto quarterAboutZ = SoftQuaternion::FromFloats(0, 0, 0.70710678F, 0.70710678F);
  EXPECT_THAT(Rotate(quarterAboutY, Vec(1, 2, 3)), Near(Vec(3, 2, -1), 1e-6));
  // The right factor turns first: (1, 2, 3) goes to (3, 2, -1) about y, then to (-2, 3, -1) about
  // z.
  EXPECT_THAT(Rotate(quarterAboutZ * quarterAboutY, Vec(1, 2, 3)), Near(Vec(-2, 3, -1), 1e-6));
  // The squared length is 4, so the conjugate is divided by 4.
  EXPECT_EQ(Inverse(SoftQuaternion::FromFloats(1, 1, -1, 1)), SoftQuaternion::FromFloats(-0.25F, -0.25F, 0.25F, 0.25F));
}

}  // namespace
