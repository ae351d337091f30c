/*
 * Lays out text with a made-up font measure and checks line breaks, alignment and baselines. The
 * fixture holds one Text in a square rectangle; a test changes its settings, then calls LayOut for
 * the placed characters or Lines for the text of each line. No real font takes part in the widths,
 * so the expected positions can be worked out by hand.
 */
#include <gmock/gmock.h>

#include "platform/desktop/TextLayout.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiRect.h"
#include "support/TestEngine.h"

namespace {

using namespace Host;
using testing::ElementsAre;

/// A text of size 20 in a rectangle of 100 × 100 about the origin. A Latin letter is half as wide as it is high.
class TextLayoutTest : public testing::Test {
 protected:
  TextLayoutTest() {
    object.Add<UiRect>().size = {100, 100};
    text.fontSize = 20;
  }

  std::vector<Desktop::PlacedCharacter> LayOut(const std::string& content, float pixelsPerUnit = 1) {
    text.text = content;
    // At size 20 a Latin letter is 10 wide and any other character 20, so a line holds ten letters
    // or five Chinese characters.
    const auto advanceOf = [](char32_t character, int size) { return character < 128 ? size / 2.0f : size; };
    return Desktop::LayOut(text, pixelsPerUnit, advanceOf);
  }

  /// Without their spaces.
  std::vector<std::u32string> Lines(const std::string& content) {
    std::map<float, std::u32string> byDepth;
    // Characters of one line share the same pen height. As y points up, the negated key makes the
    // map run from the top line down.
    for (const auto& placed : LayOut(content)) byDepth[-placed.pen.y] += placed.character;
    std::vector<std::u32string> lines;
    for (const auto& [depth, line] : byDepth) lines.push_back(line);
    return lines;
  }

  // The engine is declared first, as the object is created in it and the members are built in this
  // order.
  Testing::TestEngine host;
  SceneObject& object = SceneObject::Create("Label");
  Text& text = object.Add<Text>();
};

TEST_F(TextLayoutTest, BreaksLinesWhereAReaderExpects) {
  EXPECT_THAT(Lines("far too long for it\nnext"), ElementsAre(U"fartoolongforit", U"next"));
  text.wrap = true;
  // "eleven twelve" would need 130 units, while "twelve six" needs exactly 100 and still fits.
  EXPECT_THAT(Lines("eleven twelve six"), ElementsAre(U"eleven", U"twelvesix"));
  EXPECT_THAT(Lines("abcdefghijklm"), ElementsAre(U"abcdefghij", U"klm"));
  EXPECT_THAT(Lines("一二三四五六"), ElementsAre(U"一二三四五", U"六"));
  // The full stop may not begin a line, so it takes the character before it along.
  EXPECT_THAT(Lines("一二三四五。六"), ElementsAre(U"一二三四", U"五。六"));
  // Each character is wider than the rectangle, yet gets a line of its own.
  EXPECT_THAT(Lines("<size=200>一二</size>"), ElementsAre(U"一", U"二"));
  EXPECT_THAT(Lines("a\xFF"), ElementsAre(U"a\uFFFD"));
}

TEST_F(TextLayoutTest, AlignsInItsRectangle) {
  // The space at the end does not count: the two letters are 20 wide, so centred they start at
  // -10.
  EXPECT_EQ(LayOut("ab ")[0].pen, (Vector2{-10, -7}));
  text.horizontal = HorizontalAlignment::Right;
  text.vertical = VerticalAlignment::Bottom;
  EXPECT_EQ(LayOut("ab")[0].pen, (Vector2{30, -45}));
  text.horizontal = HorizontalAlignment::Left;
  text.vertical = VerticalAlignment::Top;
  // Positions are in pixels: the left edge is at -100 and the first letter is 20 wide, which puts
  // the second at -80.
  EXPECT_EQ(LayOut("ab", /*pixelsPerUnit=*/2)[1].pen, (Vector2{-80, 61}));
}

TEST_F(TextLayoutTest, SizesShareABaseline) {
  const auto placed = LayOut("<size=50>[</size>a");
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].pixelSize, 50);
  EXPECT_EQ(placed[1].pixelSize, 20);
  EXPECT_EQ(placed[1].pen - placed[0].pen, (Vector2{25, 0}));
}

}  // namespace
