#pragma once

#include <vector>

#include "platform/base/FunctionRef.h"
#include "platform/engine/Graphic.h"

namespace Desktop {

struct PlacedCharacter {
  char32_t character = 0;
  int pixelSize = 0;
  float advance = 0;

  /// On the baseline, in whole pixels from the origin of the text's object.
  Host::Vector2 pen;
};

/// Breaks `text` into lines and aligns them in its rectangle. A wrapped line ends after a space or between Chinese
/// characters if it can. `advanceOf` gives the width of a character at a size, both in pixels.
[[nodiscard]] std::vector<PlacedCharacter> LayOut(const Host::Text& text, float pixelsPerUnit,
                                                  FunctionRef<float(char32_t, int)> advanceOf);

}  // namespace Desktop
