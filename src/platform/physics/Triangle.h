#pragma once

#include <array>
#include <optional>

#include "platform/physics/Bounds.h"
#include "platform/physics/Queries.h"

namespace Physics {

/// One piece of a mesh. Its face counts as a rounding error wider than it is, so no seam between two is ever open.
class Triangle {
 public:
  /// Empty when the corners enclose no area.
  [[nodiscard]] static std::optional<Triangle> Between(const std::array<SoftVector3, 3>& corners);

  [[nodiscard]] const Bounds& GetBounds() const { return bounds_; }
  [[nodiscard]] const SoftVector3& Middle() const { return middle_; }

  [[nodiscard]] Separation SeparationFrom(const SoftVector3& point) const;
  [[nodiscard]] std::optional<SurfaceHit> CastRay(const SoftVector3& start, const SoftVector3& delta) const;

 private:
  struct Edge {
    SoftVector3 start;
    SoftVector3 direction;
    SoftFloat length;
    /// In the triangle's plane, away from the triangle.
    SoftVector3 outward;
  };

  Triangle(const std::array<SoftVector3, 3>& corners, const SoftVector3& normal);

  [[nodiscard]] bool IsBeyond(const Edge& edge, const SoftVector3& point) const;
  [[nodiscard]] SoftFloat HeightOf(const SoftVector3& point) const { return Dot(point - edges_[0].start, normal_); }

  std::array<Edge, 3> edges_;
  SoftVector3 normal_;
  SoftFloat tolerance_;
  SoftVector3 middle_;
  Bounds bounds_;
};

}  // namespace Physics
