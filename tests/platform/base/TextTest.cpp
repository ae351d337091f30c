#include <gmock/gmock.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <random>

#include "platform/base/Errors.h"
#include "platform/base/FloatToInt.h"
#include "platform/base/NumberText.h"
#include "platform/base/Text.h"
#include "platform/base/Utf.h"

namespace {

using testing::ElementsAre;

TEST(Utf, ConvertsBothWaysAndReplacesWhatIsMalformed) {
  const std::pair<std::string, std::u16string> wellFormed[] = {{"", u""}, {"aé球😀", u"aé球😀"}};
  for (const auto& [utf8, utf16] : wellFormed) {
    EXPECT_EQ(ToUtf16(utf8), utf16);
    EXPECT_EQ(ToUtf8(utf16), utf8);
    EXPECT_EQ(Utf16Length(utf8), utf16.size());
  }
  EXPECT_EQ(ToUtf16("a\xFFz"), u"a\uFFFDz");
  EXPECT_EQ(ToUtf16("a\xE7\x90"), u"a\uFFFD");
  EXPECT_EQ(ToUtf8(std::u16string{0xDC00, 0xD800, u'a', 0xD800}), "\uFFFD\uFFFDa\uFFFD");
  EXPECT_TRUE(OrdinalLess("😀", "\uFF21"));
}

TEST(Utf, AnyBytesGiveWellFormedText) {
  std::mt19937 random(1);
  for (int round = 0; round < 20'000; ++round) {
    std::vector<char> bytes(random() % 7);
    for (char& byte : bytes) byte = static_cast<char>(0x70 + random() % 0x90);
    const std::string_view text(bytes.data(), bytes.size());
    ASSERT_EQ(ToUtf8(ToUtf16(text)), ValidUtf8(text));
    ASSERT_EQ(ToUtf16(text).size(), Utf16Length(text));
  }
}

TEST(Text, SplitsKeepingEmptyPieces) {
  EXPECT_THAT(SplitText("--a----b", "--"), ElementsAre("", "a", "", "b"));
  EXPECT_EQ(ReplaceAll("x:1x:", "x:", "x:x:"), "x:x:1x:x:");
  EXPECT_EQ(Trim(" \t\n"), "");
}

TEST(NumberText, WritesTheShortestTextThatReadsBack) {
  EXPECT_THAT((std::array{FloatText(150.0F), FloatText(0.1F), FloatText(1e20), FloatText(-INFINITY), FloatText(-NAN)}),
              ElementsAre("150", "0.1", "1E+20", "-Infinity", "NaN"));
  EXPECT_THAT((std::array{FixedText(-2.5, 2), FixedText(0.96, 1), FixedText(-0.01, 1)}),
              ElementsAre("-2.50", "1.0", "0.0"));

  std::mt19937 random(1);
  for (int round = 0; round < 20'000; ++round) {
    const auto bits = static_cast<std::uint32_t>(random());
    if (std::isnan(std::bit_cast<float>(bits))) continue;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(ParseText<float>(FloatText(std::bit_cast<float>(bits)))), bits);
  }
}

TEST(NumberText, TellsMalformedFromOutOfRange) {
  EXPECT_EQ(ParseText<std::int8_t>(" -128 "), -128);
  EXPECT_EQ(ParseText<std::uint64_t>("+18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(ParseText<float>("-Infinity"), -INFINITY);
  EXPECT_EQ(ParseText<float>("1e-60"), 0);
  EXPECT_EQ(ParseText<char16_t>("球"), u'球');
  EXPECT_TRUE(ParseText<bool>(" tRUE"));
  for (const char* text : {"", "+", "+-1", "--1", "1.0", "1 2", "0x10", "999x"}) {
    EXPECT_THROW((void)ParseText<std::uint8_t>(text), FormatError) << text;
  }
  for (const char* text : {"256", "-1"}) EXPECT_THROW((void)ParseText<std::uint8_t>(text), OverflowError) << text;
  EXPECT_THROW((void)ParseText<float>("0.001e60"), OverflowError);
  EXPECT_EQ(TryParseText<char16_t>("😀"), std::nullopt);
}

TEST(FloatToInt, IsDefinedForEveryFloat) {
  const std::pair<float, int> cases[] = {
      {-1.9F, -1},         {NAN, 0},         {2147483520.0F, 2147483520}, {2147483648.0F, INT_MAX}, {FLT_MAX, INT_MAX},
      {INFINITY, INT_MIN}, {-3e9F, INT_MIN}, {-INFINITY, INT_MIN}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(FloatToInt(value), expected) << value;
  EXPECT_EQ(FloatToInt<std::uint8_t>(-0.5), 0);
  EXPECT_EQ(FloatToInt<std::int64_t>(0x1p63), INT64_MAX);
}

}  // namespace
