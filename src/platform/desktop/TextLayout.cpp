/*
 * Turns the runs of a text into characters with pens in pixels. `LayOut` measures the characters,
 * breaks them into lines and moves the lines to their places from the top down, with y pointing
 * up. A line is a span of the one vector that `Measure` returned, so pens set through the lines
 * land in the result.
 */
#include "platform/desktop/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>

#include "platform/base/Utf.h"

namespace Desktop {
namespace {

using namespace Host;

// As fractions of the font size. They put a Chinese character or a capital in the middle of its line.
constexpr float kLineHeight = 1.25f;
constexpr float kBaselineDepth = 0.98f;

constexpr float kLargestPixelSize = 512;

struct Line {
  std::span<PlacedCharacter> characters;
  float width = 0;
  float pixelSize = 0;
};

std::vector<PlacedCharacter> Measure(const Text& text, float scale, FunctionRef<float(char32_t, int)> advanceOf) {
  std::vector<PlacedCharacter> characters;
  for (const TextRun& run : text.Runs()) {
    // `fmax` gives 1 when the product is NaN, so `lround` gets a number from 1 to 512.
    const auto size = static_cast<int>(std::lround(std::fmin(std::fmax(run.fontSize * scale, 1), kLargestPixelSize)));
    for (const char32_t character : ToUtf32(run.text)) {
      // A newline stays in the list, without an advance, to end its line and to give an empty line
      // its height. Other control characters are dropped.
      if (character == '\n') characters.push_back({character, size});
      if (character >= ' ') characters.push_back({character, size, advanceOf(character, size)});
    }
  }
  return characters;
}

bool MayBreakBetween(char32_t before, char32_t after) {
  constexpr char32_t kFirstChinese = 0x2E80;
  constexpr std::u32string_view kNeverFirst = U" ,.!?:;)，。！？：；、）》」”";
  if (kNeverFirst.find(after) != std::u32string_view::npos) return false;
  return before == ' ' || before >= kFirstChinese || after >= kFirstChinese;
}

/// At least one character.
std::size_t LengthOfFirstLine(std::span<const PlacedCharacter> rest, float room) {
  // 0 means that no break was found. With advances of 10 and room for 35, "ab cd" overflows at c
  // and breaks after the space, at 3; "abcd" has no break and is cut before d.
  std::size_t lastBreak = 0;
  float width = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char32_t character = rest[i].character;
    if (character == '\n') return i + 1;
    if (i > 0 && MayBreakBetween(rest[i - 1].character, character)) lastBreak = i;
    width += rest[i].advance;
    // The first character is taken however wide it is, or `BreakIntoLines` would never end. Spaces
    // may hang over the edge.
    if (i > 0 && character != ' ' && width > room) return lastBreak > 0 ? lastBreak : i;
  }
  return rest.size();
}

/// Spaces at the end of a line take no room.
Line LineOf(std::span<PlacedCharacter> characters) {
  Line line{characters};
  float x = 0;
  for (PlacedCharacter& placed : characters) {
    placed.pen.x = x;
    x += placed.advance;
    if (placed.character > ' ') line.width = x;
    line.pixelSize = std::max(line.pixelSize, static_cast<float>(placed.pixelSize));
  }
  return line;
}

std::vector<Line> BreakIntoLines(std::span<PlacedCharacter> rest, float room) {
  std::vector<Line> lines;
  for (; !rest.empty(); rest = rest.subspan(lines.back().characters.size())) {
    lines.push_back(LineOf(rest.first(LengthOfFirstLine(rest, room))));
  }
  return lines;
}

/// The share of the spare room that comes before the text: both alignments count from the first side to the last.
template <class Alignment>
float ShareBefore(Alignment alignment) {
  return static_cast<float>(alignment) / 2;
}

}  // namespace

std::vector<PlacedCharacter> LayOut(const Text& text, float pixelsPerUnit,
                                    FunctionRef<float(char32_t, int)> advanceOf) {
  std::vector<PlacedCharacter> characters = Measure(text, pixelsPerUnit, advanceOf);
  const Vector2 corner = text.Bounds().Min() * pixelsPerUnit;
  const Vector2 room = text.Bounds().Size() * pixelsPerUnit;
  const auto lines = BreakIntoLines(characters, text.wrap ? room.x : std::numeric_limits<float>::infinity());
  float height = 0;
  for (const Line& line : lines) height += line.pixelSize * kLineHeight;

  float top = corner.y + room.y - (room.y - height) * ShareBefore(text.vertical);
  for (const Line& line : lines) {
    const float left = corner.x + (room.x - line.width) * ShareBefore(text.horizontal);
    const Vector2 start{std::round(left), std::round(top - line.pixelSize * kBaselineDepth)};
    for (PlacedCharacter& placed : line.characters) placed.pen += start;
    top -= line.pixelSize * kLineHeight;
  }
  // Only now, because erasing shifts the characters that the spans of the lines point at.
  std::erase_if(characters, [](const PlacedCharacter& placed) { return placed.character <= ' '; });
  return characters;
}

}  // namespace Desktop
