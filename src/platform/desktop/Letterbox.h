#pragma once

#include <algorithm>
#include <cmath>

#include "platform/engine/Screen.h"

namespace Desktop {

/// Where the picture lies in what is drawn on, in pixels from the lower left corner.
struct Letterbox {
  /// The largest picture of that shape that fits, in the middle.
  [[nodiscard]] static Letterbox Fit(Host::PixelSize shape, Host::PixelSize room) {
    const Host::Vector2 scales = room.ToVector() / shape.ToVector();
    const Host::Vector2 exact = shape.ToVector() * std::min(scales.x, scales.y);
    const auto whole = [](float pixels) { return std::max(1, static_cast<int>(std::lround(pixels))); };
    const Host::PixelSize size{whole(exact.x), whole(exact.y)};
    return {(room.width - size.width) / 2, (room.height - size.height) / 2, size};
  }

  int left = 0;
  int bottom = 0;
  Host::PixelSize size;
};

}  // namespace Desktop
