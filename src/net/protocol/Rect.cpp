#include "net/protocol/Rect.h"

#include <fmt/core.h>

#include "net/protocol/Vector4.h"

namespace Net {
namespace {

Vector4 AsVector(const Rect& r) { return {r.m_XMin, r.m_YMin, r.m_Width, r.m_Height}; }
Rect AsRect(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

/// `start` belongs to the span whichever way it runs.
bool Spans(float start, float extent, float value) {
  const float end = start + extent;
  return extent < 0 ? value <= start && value > end : value >= start && value < end;
}

}  // namespace

bool Rect::Contains(const Vector3& point, bool allowInverse) const {
  if (!allowInverse) return Contains(Vector2(point.x, point.y));
  return Spans(m_XMin, m_Width, point.x) && Spans(m_YMin, m_Height, point.y);
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
  if (allowInverse) return OrderMinMax(*this).Overlaps(OrderMinMax(other));
  return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
}

Rect Rect::OrderMinMax(Rect rect) {
  if (rect.xMin() > rect.xMax()) rect.Set(rect.xMax(), rect.y(), rect.xMin() - rect.xMax(), rect.height());
  if (rect.yMin() > rect.yMax()) rect.Set(rect.x(), rect.yMax(), rect.width(), rect.yMin() - rect.yMax());
  return rect;
}

Vector2 Rect::NormalizedToPoint(const Rect& rect, const Vector2& normalized) {
  return {Mathf::Lerp(rect.x(), rect.xMax(), normalized.x), Mathf::Lerp(rect.y(), rect.yMax(), normalized.y)};
}

Vector2 Rect::PointToNormalized(const Rect& rect, const Vector2& point) {
  return {Mathf::InverseLerp(rect.x(), rect.xMax(), point.x), Mathf::InverseLerp(rect.y(), rect.yMax(), point.y)};
}

bool Rect::Equals(const Rect& other) const { return AsVector(*this).Equals(AsVector(other)); }

std::int32_t Rect::GetHashCode() const { return Floats::Hash(m_XMin, m_Width, m_YMin, m_Height); }

std::string Rect::ToString(std::string_view format) const {
  const auto text = [format](float value) { return Floats::Format(value, format); };
  return fmt::format("(x:{}, y:{}, width:{}, height:{})", text(m_XMin), text(m_YMin), text(m_Width), text(m_Height));
}

Rect operator+(const Rect& a, const Host::Rect& b) { return AsRect(AsVector(a) + AsVector(b)); }
Rect operator-(const Rect& a, const Host::Rect& b) { return AsRect(AsVector(a) - AsVector(b)); }
Rect operator*(const Rect& a, const Host::Rect& b) { return AsRect(AsVector(a) * AsVector(b)); }
Rect operator/(const Rect& a, const Host::Rect& b) { return AsRect(AsVector(a) / AsVector(b)); }

}  // namespace Net
