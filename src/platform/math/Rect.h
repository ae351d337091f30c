#pragma once

#include "platform/math/Vector.h"

namespace Host {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  [[nodiscard]] constexpr Vector2 Min() const { return {x, y}; }
  [[nodiscard]] constexpr Vector2 Max() const { return {x + width, y + height}; }
  [[nodiscard]] constexpr Vector2 Size() const { return {width, height}; }
  [[nodiscard]] constexpr Vector2 Center() const { return Min() + Size() * 0.5f; }

  /// The near edges belong to the rectangle and the far ones do not.
  [[nodiscard]] constexpr bool Contains(const Vector2& point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Host
