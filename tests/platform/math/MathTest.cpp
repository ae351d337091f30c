/*
 * Pins the conventions of the math types with values that can be worked out by hand: the order of
 * turns, the axis a view looks along, the order inside a composed matrix and the layout of colour
 * texts. Vectors go through Close, which allows a small distance, while colours are compared
 * exactly.
 */
#include <gtest/gtest.h>

#include "platform/math/Color.h"
#include "platform/math/Matrix4.h"
#include "platform/math/Quaternion.h"

namespace Host {
namespace {

testing::AssertionResult Close(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  if (Distance(a, b) < tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got " << a.x << ", " << a.y << ", " << a.z;
}

TEST(HostQuaternion, TurnsAboutZThenXThenY) {
  EXPECT_TRUE(Close(Quaternion::FromEuler({0, 90, 0}) * kForward, kRight));
  EXPECT_TRUE(Close(Quaternion::FromEuler({90, 0, 0}) * kUp, kForward));
  // Z takes right to up, X takes up to forward and Y takes forward back to right. Another order of
  // the three turns would end elsewhere.
  EXPECT_TRUE(Close(Quaternion::FromEuler({90, 90, 90}) * kRight, kRight));
}

TEST(HostQuaternion, GivesItsEulerAnglesBackBetween0And360) {
  EXPECT_TRUE(Close(Quaternion::FromEuler({30, 200, 45}).ToEuler(), {30, 200, 45}, 1e-2f));
  EXPECT_TRUE(Close(Quaternion::FromEuler({-30, -10, 0}).ToEuler(), {330, 350, 0}, 1e-2f));
  // At 90 degrees about x the other two turns share one axis, so only their difference survives:
  // 70 - 30 = 40, with z given as 0.
  EXPECT_TRUE(Close(Quaternion::FromEuler({90, 70, 30}).ToEuler(), {90, 40, 0}, 0.1f));
}

TEST(HostQuaternion, LooksAlongAnyDirection) {
  for (const Vector3& direction : {Vector3{1, 2, 3}, Vector3{0, 0, -2}, kUp, -kUp}) {
    const Quaternion look = Quaternion::LookRotation(direction);
    EXPECT_TRUE(Close(look * kForward, Normalized(direction)));
    EXPECT_NEAR((look * kRight).y, 0, 1e-5f);
  }
  EXPECT_EQ(Quaternion::LookRotation({}), Quaternion{});
}

TEST(HostMatrix, ScalesThenRotatesThenTranslates) {
  const Matrix4 matrix = Matrix4::Compose({10, 0, 0}, Quaternion::FromEuler({0, 90, 0}), {1, 1, 2});
  EXPECT_TRUE(Close(matrix.TransformPoint(kForward), {12, 0, 0}));
  EXPECT_TRUE(Close(matrix.TransformVector(kForward), {2, 0, 0}));
  EXPECT_TRUE(Close(Inverse(matrix).TransformPoint({12, 0, 0}), kForward));
}

TEST(HostMatrix, ProjectsAlongPositiveZ) {
  // At depth 1, a 90 degree view has a half height of 1 and, with aspect 2, a half width of 2. The
  // point is a corner of the near plane, which maps to z = -1.
  EXPECT_TRUE(Close(Matrix4::Perspective(90, 2, 1, 10).TransformPoint({2, 1, 1}), {1, 1, -1}));
  EXPECT_TRUE(Close(Matrix4::Orthographic(5, 2, 1, 10).TransformPoint({-10, 5, 10}), {-1, 1, 1}));
}

TEST(HostColor, ParsesOnlyWellFormedHexTexts) {
  EXPECT_EQ(ParseHtmlColor("#ff0033"), (Color32{255, 0, 51, 255}));
  // Each short digit is doubled: 3 becomes 33, which is 51, and 8 becomes 88, which is 136.
  EXPECT_EQ(ParseHtmlColor("#F038"), (Color32{255, 0, 51, 136}));
  EXPECT_EQ(ParseHtmlColor("#" + ToHexRgba({1, 2, 171, 4})), (Color32{1, 2, 171, 4}));
  for (const char* text : {"", "#", "ff0033", "#ff003", "#gg0033", "#-10033", "#f 0033"}) {
    EXPECT_FALSE(ParseHtmlColor(text)) << text;
  }
}

TEST(HostColor, KeepsEveryByteThroughFloats) {
  for (int value = 0; value < 256; ++value) {
    const Color32 color{static_cast<std::uint8_t>(value)};
    EXPECT_EQ(ToColor32(ToColor(color)), color);
  }
}

}  // namespace
}  // namespace Host
