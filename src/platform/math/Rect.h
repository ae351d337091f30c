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
  [[nodiscard]] constexpr float XMin() const { return x; }
  [[nodiscard]] constexpr float YMin() const { return y; }
  [[nodiscard]] constexpr float XMax() const { return x + width; }
  [[nodiscard]] constexpr float YMax() const { return y + height; }

  // These keep the size.
  constexpr void SetPosition(const Vector2& corner) { *this = {corner.x, corner.y, width, height}; }
  constexpr void SetCenter(const Vector2& center) { SetPosition(center - Size() * 0.5f); }

  // These keep the near edges.
  constexpr void SetSize(const Vector2& size) { *this = {x, y, size.x, size.y}; }
  constexpr void SetMax(const Vector2& corner) { SetSize(corner - Min()); }
  constexpr void SetXMax(float edge) { width = edge - x; }
  constexpr void SetYMax(float edge) { height = edge - y; }

  // These keep the far edges.
  constexpr void SetMin(const Vector2& corner) { *this = {corner.x, corner.y, XMax() - corner.x, YMax() - corner.y}; }
  constexpr void SetXMin(float edge) { *this = {edge, y, XMax() - edge, height}; }
  constexpr void SetYMin(float edge) { *this = {x, edge, width, YMax() - edge}; }

  /// The near edges belong to the rectangle and the far ones do not.
  [[nodiscard]] constexpr bool Contains(const Vector2& point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

void Describe(Reflect::TypeBuilder<Rect>& type);

}  // namespace Host
