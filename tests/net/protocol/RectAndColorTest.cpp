/*
 * Checks rectangles and colours against small worked numbers. The rectangle tests concern which
 * edges count as inside and what a negative extent means. The colour tests turn largely on `hex`,
 * a second, textual form of the components: conversion to the host's colour prefers it when it
 * parses and falls back to the components when it does not, so the two can disagree after an edit.
 */
#include <gtest/gtest.h>

#include "net/protocol/Color.h"
#include "net/protocol/Rect.h"

namespace Net {
namespace {

TEST(Rect, HoldsItsNearEdgesButNotItsFarOnes) {
  const Rect rect(0, 0, 10, 10);
  // The z of 50 plays no part here, whereas `ContainsXZ` tests z against the y range and ignores
  // the height.
  EXPECT_TRUE(rect.Contains(Vector2(0, 0)) && rect.Contains(Vector3(9.99f, 9.99f, 50)));
  EXPECT_FALSE(rect.Contains(Vector2(10, 5)) || rect.Contains(Vector2(5, 10)));
  EXPECT_TRUE(rect.ContainsXZ({5, 1000, 5}));
  EXPECT_FALSE(rect.ContainsXZ({5, 5, 10}));
  // The far edge of one rectangle at x = 10 merely touches the near edge of the other, which is no
  // overlap.
  EXPECT_FALSE(rect.Overlaps({10, 0, 1, 1}));
  EXPECT_TRUE(rect.Overlaps({9.5f, 9.5f, 1, 1}));
}

TEST(Rect, HeedsNegativeExtentsOnlyWhenAsked) {
  const Rect inverted(5, 5, -2, -3);
  EXPECT_EQ(Rect::OrderMinMax(inverted), Rect(3, 2, 2, 3));
  EXPECT_FALSE(inverted.Contains(Vector3(5, 5)));
  EXPECT_TRUE(inverted.Contains(Vector3(5, 5), /*allowInverse=*/true));
  // Inverted, the rectangle runs from x = 5 down to 3, so the edge at 5 is inside and the one at 3
  // is not.
  EXPECT_FALSE(inverted.Contains(Vector3(3, 5), /*allowInverse=*/true));
  EXPECT_FALSE(inverted.Overlaps({4, 4, 0.5f, 0.5f}));
  EXPECT_TRUE(inverted.Overlaps({4, 4, 0.5f, 0.5f}, /*allowInverse=*/true));
}

TEST(Rect, EachSetterKeepsTheOtherEdges) {
  Rect rect(0, 0, 10, 10);
  rect.SetXMin(2);
  // The right edge stays at 10, so moving the left one to 2 shrinks the width to 8.
  EXPECT_EQ(rect, Rect(2, 0, 8, 10));
  rect.SetXMax(4);
  rect.SetCenter({0, 0});
  EXPECT_EQ(rect, Rect(-1, -5, 2, 10));
  rect.SetMin({0, 1});
  rect.SetYMin(2);
  EXPECT_EQ(rect, Rect(0, 2, 1, 3));
  rect.SetMax({3, 6});
  EXPECT_EQ(rect.ToString(), "(x:0.00, y:2.00, width:3.00, height:4.00)");
}

TEST(Rect, NormalizesHashesAndMixesWithTheEngines) {
  EXPECT_TRUE(Rect::NormalizedToPoint({0, 0, 10, 10}, {2, -1}).Equals({10, 0}));
  // A width of zero gives 0 rather than a division by zero; the other axis gives 2 / 8.
  EXPECT_TRUE(Rect::PointToNormalized({1, 0, 0, 8}, {5, 2}).Equals({0, 0.25f}));
  // The expected value is the bits of 1.0f, 0x3F800000, shifted left by two.
  EXPECT_EQ(Rect(0, 0, 1, 0).GetHashCode(), static_cast<std::int32_t>(0xFE000000));
  EXPECT_TRUE((Host::Rect{8, 6, 4, 2} - Rect(1, 2, 3, 4)) == Rect(7, 4, 1, -2));
}

TEST(Color, HexWinsOverTheComponentsOnlyWhenItParses) {
  Color color(0.25f, 0.5f, 0.75f);
  EXPECT_EQ(color.hex, "");
  for (const std::optional<std::string>& hex : {std::optional<std::string>(), {""}, {"nonsense"}}) {
    color.hex = hex;
    EXPECT_EQ(color.ToHost(), (Host::Color{0.25f, 0.5f, 0.75f, 1}));
  }
  color.hex = "FF0033";
  EXPECT_EQ(color.ToHost32(), (Host::Color32{255, 0, 51, 255}));
  // Equality looks at the components and ignores `hex`, which still says "FF0033" here.
  EXPECT_TRUE(color == Color(0.25f, 0.5f, 0.75f));
  EXPECT_EQ((color * 2).ToString(), "RGBA(0.500, 1.000, 1.500, 2.000)");
  // Arithmetic works on the components, so the result carries no text that would override them.
  EXPECT_EQ((color * 2).hex, "");
  EXPECT_EQ(Color::FromHost({1, 0, 0.2f, 0}).hex, "FF003300");
}

TEST(Color32, KeepsAlphaThroughHex) {
  for (const Host::Color32& engine : {Host::Color32{1, 2, 3, 255}, Host::Color32{1, 2, 3, 128}}) {
    const Color32 color = engine;
    // Full alpha is left out of the text; 128 adds the digits 80.
    EXPECT_EQ(color.hex, engine.a == 255 ? "010203" : "01020380");
    EXPECT_EQ(color.ToHost(), engine);
  }
  Color32 edited = Host::Color32{1, 2, 3, 128};
  // The old text still holds 02 for green, so this edit shows only once `hex` is absent or
  // unreadable. Seven digits count as unreadable.
  edited.g = 9;
  for (const std::optional<std::string>& hex : {std::optional<std::string>(), {""}, {"0102030"}, {"nonsense"}}) {
    edited.hex = hex;
    EXPECT_EQ(edited.ToHost(), (Host::Color32{1, 9, 3, 128}));
  }
}

TEST(Color32, TruncatesAndSaturates) {
  const Color32 clear(0, 0, 0, 0);
  const Color32 white(255, 255, 255, 255);
  EXPECT_EQ(Color32::FromColor({0.5f, 1.5f, -1, 1}).ToString(), "RGBA(127, 255, 0, 255)");
  EXPECT_EQ(Color32::Lerp(clear, white, 0.5f).ToString("X2"), "RGBA(7F, 7F, 7F, 7F)");
  // 510 is held at 255 instead of wrapping round to 254.
  EXPECT_EQ(Color32::LerpUnclamped(clear, white, 2).r, 255);
  EXPECT_TRUE(Color32(255, 0, 51, 255).ToColor() == Color(1, 0, 0.2f));
}

TEST(Color, GoesToHsvAndBackInEverySector) {
  const Color wheel[] = {{1, 0.75f, 0.5f}, {0.75f, 1, 0.5f}, {0.5f, 1, 0.75f},
                         {0.5f, 0.75f, 1}, {0.75f, 0.5f, 1}, {1, 0.5f, 0.75f}};
  for (int sector = 0; sector < 6; ++sector) {
    // Each colour lies in the middle of its sixth of the wheel, where a mix-up between
    // neighbouring sectors cannot hide.
    const Vector3 expected((sector + 0.5f) / 6, 0.5f, 1);
    Vector3 hsv;
    Color::RGBToHSV(wheel[sector], hsv.x, hsv.y, hsv.z);
    EXPECT_LT(Vector3::Distance(hsv, expected), 1e-6f) << sector;
    EXPECT_TRUE(Color::HSVToRGB(expected.x, expected.y, expected.z).ToVector4() == wheel[sector].ToVector4()) << sector;
  }
  EXPECT_TRUE(Color::HSVToRGB(0.5f, 0, 2, /*hdr=*/false) == Color::white());
  EXPECT_TRUE(Color::HSVToRGB(1, 1, 1) == Color::red());
  // A hue of 1 still closes the circle at red, but 2 lies off the wheel and gives black.
  EXPECT_TRUE(Color::HSVToRGB(2, 1, 1) == Color::black());
}

}  // namespace
}  // namespace Net
