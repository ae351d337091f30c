#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/protocol/Vector2.h"
#include "net/protocol/Vector3.h"
#include "platform/math/Rect.h"
#include "platform/reflect/Describe.h"

namespace Net {

/// Its near edges belong to it and its far edges do not. An extent may be negative, which only `OrderMinMax` and the
/// `allowInverse` forms take into account.
struct Rect {
  float m_XMin = 0;
  float m_YMin = 0;
  float m_Width = 0;
  float m_Height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height)
      : m_XMin(x), m_YMin(y), m_Width(width), m_Height(height) {}
  constexpr Rect(const Vector2& position, const Vector2& size) : Rect(position.x, position.y, size.x, size.y) {}

  constexpr Rect(const Host::Rect& r) : Rect(r.x, r.y, r.width, r.height) {}
  constexpr operator Host::Rect() const { return ToHost(); }
  [[nodiscard]] static constexpr Rect FromHost(const Host::Rect& r) { return r; }
  [[nodiscard]] constexpr Host::Rect ToHost() const { return {m_XMin, m_YMin, m_Width, m_Height}; }

  [[nodiscard]] static constexpr Rect zero() { return {}; }
  [[nodiscard]] static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  [[nodiscard]] float x() const { return m_XMin; }
  [[nodiscard]] float y() const { return m_YMin; }
  [[nodiscard]] Vector2 position() const { return {m_XMin, m_YMin}; }
  [[nodiscard]] Vector2 center() const { return position() + size() * 0.5f; }
  [[nodiscard]] Vector2 min() const { return position(); }
  [[nodiscard]] Vector2 max() const { return {xMax(), yMax()}; }
  [[nodiscard]] float width() const { return m_Width; }
  [[nodiscard]] float height() const { return m_Height; }
  [[nodiscard]] Vector2 size() const { return {m_Width, m_Height}; }
  [[nodiscard]] float xMin() const { return m_XMin; }
  [[nodiscard]] float yMin() const { return m_YMin; }
  [[nodiscard]] float xMax() const { return m_XMin + m_Width; }
  [[nodiscard]] float yMax() const { return m_YMin + m_Height; }
  [[nodiscard]] float left() const { return xMin(); }
  [[nodiscard]] float right() const { return xMax(); }
  [[nodiscard]] float top() const { return yMin(); }
  [[nodiscard]] float bottom() const { return yMax(); }

  void Set(float x, float y, float width, float height) { *this = {x, y, width, height}; }

  // These move it.
  void SetX(float value) { m_XMin = value; }
  void SetY(float value) { m_YMin = value; }
  void SetPosition(const Vector2& value) { *this = {value, size()}; }
  void SetCenter(const Vector2& value) { SetPosition(value - size() * 0.5f); }

  // These move its far edges.
  void SetWidth(float value) { m_Width = value; }
  void SetHeight(float value) { m_Height = value; }
  void SetSize(const Vector2& value) { *this = {position(), value}; }
  void SetXMax(float value) { m_Width = value - m_XMin; }
  void SetYMax(float value) { m_Height = value - m_YMin; }
  void SetMax(const Vector2& value) { SetSize(value - position()); }

  // These move its near edges.
  void SetXMin(float value) { Set(value, m_YMin, xMax() - value, m_Height); }
  void SetYMin(float value) { Set(m_XMin, value, m_Width, yMax() - value); }
  void SetMin(const Vector2& value) { *this = {value, max() - value}; }

  [[nodiscard]] bool Contains(const Vector2& point) const { return ToHost().Contains(point); }
  /// Ignores z.
  [[nodiscard]] bool Contains(const Vector3& point, bool allowInverse = false) const;
  /// For a rectangle on the ground plane, whose y axis stands for the world's z.
  [[nodiscard]] bool ContainsXZ(const Vector3& point) const { return Contains(Vector2(point.x, point.z)); }
  /// Rectangles that only touch do not overlap.
  [[nodiscard]] bool Overlaps(const Rect& other, bool allowInverse = false) const;

  /// The same area with extents that are not negative.
  [[nodiscard]] static Rect OrderMinMax(Rect rect);
  /// Both clamp to the rectangle.
  [[nodiscard]] static Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalized);
  [[nodiscard]] static Vector2 PointToNormalized(const Rect& rect, const Vector2& point);

  [[nodiscard]] bool Equals(const Rect& other) const;
  [[nodiscard]] std::int32_t GetHashCode() const;
  [[nodiscard]] std::string ToString(std::string_view format = "F2") const;

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
  friend constexpr bool operator==(const Host::Rect& a, const Rect& b) { return a == b.ToHost(); }
};

// With the engine's rectangle, on each of x, y, width and height; the result has the type of the left operand.
[[nodiscard]] Rect operator+(const Rect& a, const Host::Rect& b);
[[nodiscard]] Rect operator-(const Rect& a, const Host::Rect& b);
[[nodiscard]] Rect operator*(const Rect& a, const Host::Rect& b);
[[nodiscard]] Rect operator/(const Rect& a, const Host::Rect& b);
[[nodiscard]] inline Host::Rect operator+(const Host::Rect& a, const Rect& b) { return Rect(a) + b.ToHost(); }
[[nodiscard]] inline Host::Rect operator-(const Host::Rect& a, const Rect& b) { return Rect(a) - b.ToHost(); }
[[nodiscard]] inline Host::Rect operator*(const Host::Rect& a, const Rect& b) { return Rect(a) * b.ToHost(); }
[[nodiscard]] inline Host::Rect operator/(const Host::Rect& a, const Rect& b) { return Rect(a) / b.ToHost(); }

void Describe(Reflect::TypeBuilder<Rect>& type);

}  // namespace Net
