/*
 * Precomputes a triangle's normal, edges and bounds once, then uses them for distance and ray
 * queries. Both queries ask `IsBeyond` whether a point lies outside an edge, so they agree on
 * where the face ends. The face has two sides: the normal in an answer is turned towards the side
 * of the point or of the ray's origin.
 */
#include "platform/physics/Triangle.h"

namespace Physics {
namespace {

/// Eight to sixteen units in the last place of the largest coordinate.
constexpr SoftFloat kRelativeTolerance(1.0F / (1 << 20));

}  // namespace

std::optional<Triangle> Triangle::Between(const std::array<SoftVector3, 3>& corners) {
  const SoftVector3 across = Cross(corners[1] - corners[0], corners[2] - corners[0]);
  const SoftVector3 normal = across / Length(across);
  // Corners in a line give a zero length, and the division then gives NaNs. A length that
  // overflows to infinity gives a zero normal instead.
  if (!normal.IsFinite() || normal.IsZero()) return std::nullopt;
  return Triangle(corners, normal);
}

Triangle::Triangle(const std::array<SoftVector3, 3>& corners, const SoftVector3& normal) : normal_(normal) {
  for (std::size_t i = 0; i < 3; ++i) {
    const SoftVector3 along = corners[(i + 1) % 3] - corners[i];
    const SoftFloat length = Length(along);
    const SoftVector3 direction = along / length;
    // Points outward for either winding, because `normal` flips with it. For corners (0, 0, 0),
    // (1, 0, 0), (0, 1, 0) the first edge gets (0, -1, 0), away from the third corner.
    edges_[i] = {corners[i], direction, length, Cross(direction, normal)};
  }
  const SoftVector3 low = Min(Min(corners[0], corners[1]), corners[2]);
  const SoftVector3 high = Max(Max(corners[0], corners[1]), corners[2]);
  // Rounding error grows with the coordinates, so the tolerance does too: at 1024 it is 1/1024.
  tolerance_ = MaxComponent(Max(Abs(low), Abs(high))) * kRelativeTolerance;
  middle_ = (low + high) * SoftFloat::Half();
  bounds_ = Bounds::Around(low, high, SoftVector3::All(tolerance_));
}

bool Triangle::IsBeyond(const Edge& edge, const SoftVector3& point) const {
  return Dot(point - edge.start, edge.outward) > tolerance_;
}

Separation Triangle::SeparationFrom(const SoftVector3& point) const {
  std::optional<Separation> nearest;
  for (const Edge& edge : edges_) {
    if (!IsBeyond(edge, point)) continue;
    const SoftVector3 offset = point - edge.start;
    // Clamping keeps the nearest point on the edge itself, so past its end the corner counts.
    const SoftFloat along = Clamp(Dot(offset, edge.direction), SoftFloat::Zero(), edge.length);
    const Separation separation = Separation::Along(offset - edge.direction * along, edge.outward);
    if (!nearest || separation.distance < nearest->distance) nearest = separation;
  }
  if (nearest) return *nearest;
  const SoftFloat height = HeightOf(point);
  return {height < SoftFloat::Zero() ? -normal_ : normal_, Abs(height)};
}

std::optional<SurfaceHit> Triangle::CastRay(const SoftVector3& start, const SoftVector3& delta) const {
  const SoftFloat descent = -Dot(delta, normal_);
  const SoftFloat fraction = HeightOf(start) / descent;
  // A ray parallel to the plane divides by zero; the infinity or NaN fails this test and counts as
  // a miss.
  if (!(fraction >= SoftFloat::Zero() && fraction <= SoftFloat::One())) return std::nullopt;
  const SoftVector3 point = start + delta * fraction;
  for (const Edge& edge : edges_) {
    if (IsBeyond(edge, point)) return std::nullopt;
  }
  return SurfaceHit{fraction, descent > SoftFloat::Zero() ? normal_ : -normal_};
}

}  // namespace Physics
