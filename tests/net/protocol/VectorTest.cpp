/*
 * Checks scalar, vector, quaternion, matrix, rectangle and colour maths against small inputs whose
 * results can be worked out by hand. Tables hold pairs of actual and expected values that one loop
 * compares, exactly for scalars and through Close for vectors. Other tests pin the edges: NaN,
 * infinity, zero-length vectors and a bad index. No state passes from one test to another.
 */
#include <gmock/gmock.h>

#include <bit>
#include <limits>

#include "net/protocol/Close.h"
#include "net/protocol/Color.h"
#include "net/protocol/FPExtend.h"
#include "net/protocol/Rect.h"
#include "net/protocol/Vector4.h"

namespace Net {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Mathf, MatchesWorkedValues) {
  using namespace Mathf;
  // LerpAngle(10, 350, 0.25f) takes the short way round: the difference is -20 and a quarter of it
  // -5, hence 5. SmoothStep weighs 0.25 as 3 * 0.0625 - 2 * 0.015625 = 0.15625, and 32 times that
  // is 5.
  const std::pair<float, float> cases[] = {
      {Min(1.0f, kNaN), 1},
      {Max(1.0f, kNaN), 1},
      {Min(std::span<float>()), 0},
      {Max(std::array{1.0f, 7.0f, -9.0f}), 7},
      {Sign(0), 1},
      {Clamp01(-0.5f), 0},
      {Clamp(5.0f, 9.0f, 1.0f), 9},
      {InverseLerp(2, 2, 5), 0},
      {Lerp(0, 10, 2), 10},
      {Round(2.5f), 2},
      {Round(3.5f), 4},
      {Deg2Rad(180), 3.1415927f},
      {Log(8, 2), 3},
      {Repeat(-1, 3), 2},
      {PingPong(4, 3), 2},
      {DeltaAngle(350, 10), 20},
      {LerpAngle(10, 350, 0.25f), 5},
      {MoveTowardsAngle(350, 10, 5), 355},
      {SmoothStep(0, 32, 0.25f), 5},
      {Gamma(-1, 4, 0.5f), -2},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
  EXPECT_TRUE(std::isnan(Min(kNaN, 1.0f)) && std::isnan(Max(kNaN, 1.0f)) && std::isnan(Clamp01(kNaN)));
  EXPECT_FALSE(CompareApproximate(0.0f, 1e-6f, 1e-6f));
  EXPECT_EQ(FloorToInt(-1.5f), -2);
  EXPECT_EQ(CeilToInt(Infinity), std::numeric_limits<std::int32_t>::min());
}

TEST(Mathf, ReadsARandomLongLowByteFirst) {
  struct Counting {
    void NextBytes(std::span<std::uint8_t> bytes) {
      std::ranges::copy(std::array{1, 2, 0, 0, 0, 0, 0, 0x80}, bytes.begin());
    }
  } source;
  EXPECT_EQ(Mathf::RandomToLong(source), std::numeric_limits<std::int64_t>::min() + 0x0201);
}

TEST(Mathf, IntersectsLinesAndSegments) {
  Vector2 point;
  EXPECT_FALSE(Mathf::LineIntersection({0, 0}, {1, 1}, {0, 1}, {1, 2}, point));
  // The lines meet at (2, 2), which lies past the first segment's end at (1, 1), so the segment
  // form refuses what the line form accepts next.
  EXPECT_FALSE(Mathf::LineSegmentIntersection({0, 0}, {1, 1}, {0, 4}, {4, 0}, point));
  ASSERT_TRUE(Mathf::LineIntersection({0, 0}, {1, 1}, {0, 4}, {4, 0}, point));
  EXPECT_TRUE(point.Equals({2, 2}));
  ASSERT_TRUE(Mathf::LineSegmentIntersection({0, 1}, {4, 1}, {0, 4}, {4, 0}, point));
  EXPECT_TRUE(point.Equals({3, 1}));
}

TEST(FPExtend, TruncatesTowardZero) {
  // -1.239 * 100 is -123.9, which is cut to -123 and divided back to -1.23; flooring would give
  // -1.24.
  EXPECT_EQ(FPExtend::ToFloat(-1.239f, 100), -1.23f);
  EXPECT_EQ(FPExtend::ToFloat(kNaN, 10), 0);
  EXPECT_EQ(FPExtend::ToFloat(Mathf::Infinity, 10), -2147483648.0f / 10);
  EXPECT_EQ(FPExtend::ToVector3Int({1.9f, -1.9f, 0.5f}), (Host::Vector3{1, -1, 0}));
}

TEST(Vector, EqualityHasTheDeadZoneOnlyBetweenTwoVector3s) {
  // The squared distance is 0.01 + 0.01 = 0.02 here and 0.01 + 0.0225 = 0.0325 on the next line,
  // so the dead zone ends between them. The mixed comparison after that takes the same 0.02 as a
  // difference.
  EXPECT_TRUE(Vector3(0.1f, 0, 0.1f) == Vector3::zero());
  EXPECT_TRUE(Vector3(0.1f, 0, 0.15f) != Vector3::zero());
  EXPECT_TRUE(Host::Vector3() != Vector3(0.1f, 0, 0.1f));
  EXPECT_TRUE(Vector2(9e-6f, 0) == Vector2::zero());
  EXPECT_TRUE(Vector2(1e-5f, 0) != Vector2::zero());
  EXPECT_TRUE(Vector2(kNaN, 0) != Vector2(kNaN, 0));
}

TEST(Vector, EqualsAndHashAreExact) {
  EXPECT_FALSE(Vector3(0.1f, 0, 0).Equals(Vector3::zero()));
  EXPECT_TRUE(Vector2(kNaN, 0).Equals({kNaN, -0.0f}));
  EXPECT_EQ(Vector2(-0.0f, 0).GetHashCode(), 0);
  // The terms are the bits of x, y shifted left by 2, z right by 2 and w right by 1. The 2 is
  // 0x40000000, whose one set bit is shifted out. The -3 is 0xC0400000, and its sign bit is copied
  // in, giving 0xF0100000 rather than 0x30100000.
  const std::uint32_t expected = 0x3F800000u ^ 0x00000000u ^ 0xF0100000u ^ 0x20400000u;
  EXPECT_EQ(Vector4(1, 2, -3, 4).GetHashCode(), static_cast<std::int32_t>(expected));
}

/// Floats that `Equals` takes for one another although their bits differ.
const std::pair<float, float> kEqualFloats[] = {
    {0.0f, -0.0f},
    {kNaN, -kNaN},
    {kNaN, std::bit_cast<float>(0x7FC00001u)},  // another payload
    {kNaN, std::bit_cast<float>(0x7F800001u)},  // signalling
    {-kNaN, std::bit_cast<float>(0xFFFFFFFFu)},
};

/// `make` builds a value with the float in component `at` and 1 in every other.
template <class Value>
void ExpectEqualValuesToHashEqually(int components, Value (*make)(float, int)) {
  for (int at = 0; at < components; ++at) {
    for (const auto& [x, y] : kEqualFloats) {
      SCOPED_TRACE(testing::Message() << std::hex << std::bit_cast<std::uint32_t>(y) << " at " << at);
      ASSERT_TRUE(make(x, at).Equals(make(y, at)));
      EXPECT_EQ(make(x, at).GetHashCode(), make(y, at).GetHashCode());
    }
  }
}

template <class Value>
Value FromFour(float x, int at) {
  std::array<float, 4> c{1, 1, 1, 1};
  c[at] = x;
  return Value(c[0], c[1], c[2], c[3]);
}

TEST(FloatValues, EqualValuesHashEqually) {
  ExpectEqualValuesToHashEqually<Vector2>(2, [](float x, int at) { return at == 0 ? Vector2(x, 1) : Vector2(1, x); });
  ExpectEqualValuesToHashEqually<Vector3>(3, [](float x, int at) {
    Vector3 v = Vector3::one();
    v[at] = x;
    return v;
  });
  ExpectEqualValuesToHashEqually<Vector4>(4, FromFour<Vector4>);
  ExpectEqualValuesToHashEqually<Quaternion>(4, FromFour<Quaternion>);
  ExpectEqualValuesToHashEqually<Rect>(4, FromFour<Rect>);
  ExpectEqualValuesToHashEqually<Color>(4, FromFour<Color>);
  ExpectEqualValuesToHashEqually<Matrix4x4>(16, [](float x, int at) {
    Matrix4x4 m = Matrix4x4::identity();
    m[at] = x;
    return m;
  });
  // Every NaN hashes as the usual quiet one, whose bits are 0x7FC00000.
  EXPECT_EQ(Color(-kNaN, 0, 0, 0).GetHashCode(), 0x7FC00000);
}

TEST(Vector, ChecksItsIndex) {
  Vector4 v;
  v[3] = 7;
  EXPECT_EQ(v.w, 7);
  for (const int index : {-1, 2}) {
    EXPECT_THAT([&] { Vector2()[index] = 1; }, ThrowsMessage<IndexOutOfRangeError>(StrEq("Invalid Vector2 index!")));
  }
}

TEST(Vector, ConvertsAndMixesWithTheEngines) {
  const Vector4 widened = Vector2(1, 2);
  const Vector2 narrowed = Vector3(1, 2, 3);
  EXPECT_EQ(widened.ToString(), "(1.0, 2.0, 0.0, 0.0)");
  EXPECT_EQ(narrowed.ToString("F2"), "(1.00, 2.00)");

  const auto engine = Host::Vector3{8, 6, 4} / Vector3(2, 3, 4);
  const auto ours = Vector3(8, 6, 4) - Host::Vector3{2, 3, 6.5f};
  static_assert(std::same_as<decltype(engine), const Host::Vector3> && std::same_as<decltype(ours), const Vector3>);
  EXPECT_EQ(engine, (Host::Vector3{4, 2, 1}));
  EXPECT_EQ(ours.ToString(), "(6.0, 3.0, -2.5)");
  EXPECT_THROW((void)ours.ToString("Q"), FormatError);
}

TEST(Vector, TheTwoFamiliesDifferOnDegenerateInput) {
  EXPECT_TRUE(Vector2(0.003f, 0).normalized().Equals({1, 0}));
  EXPECT_TRUE(Vector2(1e-5f, 0).normalized().Equals({0, 0}));
  EXPECT_TRUE(Vector2::Normalize({0.003f, 0}).Equals({0.003f, 0}));

  Vector2 from(2, 0);
  Vector2 to;
  float degrees = 0;
  EXPECT_EQ(Vector2::Angle(from, to), 0);
  // The form with an output parameter also normalises its first argument in place, (2, 0) to (1,
  // 0), and gives 90 for the zero vector where the returning form gives 0.
  Vector2::Angle(from, to, degrees);
  EXPECT_FLOAT_EQ(degrees, 90);
  EXPECT_TRUE(from.Equals({1, 0}));

  Vector3 projected;
  Vector3::Project({1, 2, 3}, {}, projected);
  EXPECT_TRUE(std::isnan(projected.x));
  EXPECT_TRUE(Vector3::Project({1, 2, 3}, {0.003f, 0, 0}).Equals({}));

  // 3e30 squared is 9e60, beyond a float's largest value of about 3.4e38, so magnitude overflows
  // although the true length, 5e30, would fit.
  EXPECT_EQ(Vector2(3e30f, 4e30f).magnitude(), Mathf::Infinity);
  EXPECT_FLOAT_EQ(Vector2(3e30f, 4e30f).Length(), 5e30f);
}

TEST(Vector, MatchesWorkedValues) {
  const Vector3 a(1, 2, 3);
  const Vector3 b(4, -6, 3);
  Vector3 wideCross = a;
  // The output is also the first input, so the result is right only if no component of it is
  // stored before the inputs have been read.
  Vector3::Cross(wideCross, b, wideCross);
  // Hermite takes value, tangent, value, tangent. At 0.5 their weights are 0.5, 0.125, 0.5 and
  // -0.125, so its row gives 8 * 0.125 = 1, 2 * 0.5 = 1 and 8 * -0.125 = -1.
  const std::pair<Vector3, Vector3> cases[] = {
      {Vector3::Cross(a, b), {24, 9, -14}},
      {wideCross, {24, 9, -14}},
      {Vector3::Lerp(a, b, 2), b},
      {Vector3::LerpUnclamped(a, b, 2), {7, -14, 3}},
      {Vector3::MoveTowards(a, {4, 6, 3}, 2.5f), {2.5f, 4, 3}},
      {Vector3::MoveTowards(a, a, -1), a},
      {Vector3::ClampMagnitude({3, 4, 0}, 1), {0.6f, 0.8f, 0}},
      {Vector3::Reflect(a, Vector3::up()), {1, -2, 3}},
      {Vector3::Exclude({0, 0, 2}, a), {1, 2, 0}},
      {Vector3::Clamp(a, {2, 0, 9}, {5, 1, 0}), {2, 1, 9}},
      {Vector3::SmoothStep({}, {32, 0, 0}, 0.25f), {5, 0, 0}},
      {Vector3::Hermite({}, {8, 0, 0}, {0, 2, 0}, {0, 0, 8}, 0.5f), {1, 1, -1}},
      {Vector3::orthoNormalVectorFast(Vector3::forward()), Vector3::down()},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_TRUE(Close(cases[i].first, cases[i].second)) << "case " << i;
  EXPECT_FLOAT_EQ(Vector2::SignedAngle({1, 0}, {0, -1}), -90);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::right(), Vector3::up(), Vector3::back()), -90);
  EXPECT_FLOAT_EQ(Vector3::AngleBetween({2, 0, 0}, {0, 3, 0}), Mathf::PI / 2);
}

TEST(Vector, OrthoNormalizeFindsABasisFromNothing) {
  Vector3 normal;
  Vector3 tangent(5, 0, 0);
  Vector3 binormal(1, 1, 0);
  // A zero normal is replaced by right. The tangent (5, 0, 0) is parallel to that, so nothing is
  // left of it and up takes its place; the binormal (1, 1, 0) lies in the plane of those two and
  // gives way to forward.
  Vector3::OrthoNormalize(normal, tangent, binormal);
  EXPECT_TRUE(Close(normal, Vector3::right()));
  EXPECT_TRUE(Close(tangent, Vector3::up()));
  EXPECT_TRUE(Close(binormal, Vector3::forward()));
}

TEST(Vector, SmoothDampFollowsTheSpringAndNeverPassesTheTarget) {
  // With a smooth time of 2 s a step of 1 s decays by 1 / 2.715.
  Vector3 velocity;
  float speed = 0;
  EXPECT_TRUE(Close(Vector3::SmoothDamp({1, 0, 0}, {}, velocity, 2, Mathf::Infinity, 1), {2 / 2.715f, 0, 0}));
  EXPECT_TRUE(Close(velocity, {-1 / 2.715f, 0, 0}));
  // The speed limit of 0.5 over a smooth time of 2 cuts the distance of 5 to 1, so the spring runs
  // from 5 towards 4 and ends the step at 4 + 2 / 2.715.
  EXPECT_FLOAT_EQ(Mathf::SmoothDamp(5, 0, speed, 2, 0.5f, 1), 4 + 2 / 2.715f);

  // The spring alone would reach (1 - 99) / 2.715, about -36, far past 0, so the result is held at
  // the target and the velocity is cleared with it.
  velocity = {-100, 0, 0};
  speed = -100;
  EXPECT_TRUE(Vector3::SmoothDamp({1, 0, 0}, {}, velocity, 2, Mathf::Infinity, 1).Equals({}));
  EXPECT_EQ(Mathf::SmoothDamp(1, 0, speed, 2, Mathf::Infinity, 1), 0);
  EXPECT_TRUE(velocity.Equals({}) && speed == 0);
}

}  // namespace
}  // namespace Net
