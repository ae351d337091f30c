/*
 * Builds a collider from indexed triangles and answers queries by asking a tree for those near a
 * box, then testing each one exactly. The factory checks the vertices and indices and drops flat
 * triangles before the tree takes ownership of the rest. After that the mesh is only read.
 */
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TriangleTree.h"

namespace Physics {
namespace {

class MeshCollider final : public Collider {
 public:
  MeshCollider(std::vector<Triangle> triangles, const SoftVector3& extents, const CollisionFilter& filter,
               const Material& material)
      : Collider(extents, SoftFloat::Zero(), filter, material), tree_(std::move(triangles)) {}

  void FindNear(const SoftVector3& point, SoftFloat reach, FunctionRef<void(const Separation&)> found) const override {
    tree_.ForEachOverlapping(Bounds::Around(point, SoftVector3::All(reach)), [&](const Triangle& triangle) {
      const Separation separation = triangle.SeparationFrom(point);
      // The box reaches farther at its corners than `reach` does, so overlap alone is not enough
      // and the true distance decides.
      if (separation.distance <= reach) found(separation);
    });
  }

  std::optional<SoftFloat> CastSphere(const Sweep& sweep) const override {
    std::optional<SoftFloat> first;
    // Covers the sphere's whole path: both end positions, grown by its radius.
    const Bounds path = Bounds::Around(sweep.centre, sweep.centre + sweep.motion, SoftVector3::All(sweep.radius));
    tree_.ForEachOverlapping(path, [&](const Triangle& triangle) {
      const auto fraction = sweep.Against([&](const SoftVector3& point) { return triangle.SeparationFrom(point); });
      // Triangles may come in any order, so the smallest fraction is kept; on a tie the earlier
      // one stays.
      if (fraction && (!first || *fraction < *first)) first = fraction;
    });
    return first;
  }

  std::optional<SurfaceHit> CastRay(const SoftVector3& start, const SoftVector3& delta) const override {
    std::optional<SurfaceHit> first;
    const SoftVector3 end = start + delta;
    tree_.ForEachOverlapping({Min(start, end), Max(start, end)}, [&](const Triangle& triangle) {
      const auto hit = triangle.CastRay(start, delta);
      if (hit && (!first || hit->fraction < first->fraction)) first = hit;
    });
    return first;
  }

 private:
  TriangleTree tree_;
};

SoftVector3 ExtentsOf(std::span<const SoftVector3> vertices) {
  SoftVector3 extents;
  for (const SoftVector3& vertex : vertices) {
    if (!vertex.IsFinite()) throw ArgumentError("A mesh's vertices must be finite.");
    // Takes the largest absolute coordinate on each axis, so the extents are symmetric about the
    // origin: x values of −3 and 1 give 3.
    extents = Max(extents, Abs(vertex));
  }
  return extents;
}

const SoftVector3& VertexAt(std::span<const SoftVector3> vertices, std::int32_t index) {
  // The sign is tested first, and `std::cmp_less` then compares the signed index with the unsigned
  // size without converting it.
  if (index >= 0 && std::cmp_less(index, vertices.size())) return vertices[static_cast<std::size_t>(index)];
  throw ArgumentError("A triangle names vertex " + std::to_string(index) + " of a mesh that has " +
                      std::to_string(vertices.size()) + ".");
}

}  // namespace

ColliderPtr Collider::Mesh(std::span<const SoftVector3> vertices, std::span<const TriangleIndices> triangles,
                           const CollisionFilter& filter, const Material& material) {
  // Goes over every vertex, so one that no triangle uses must still be finite and still widens the
  // extents.
  const SoftVector3 extents = ExtentsOf(vertices);
  std::vector<Triangle> pieces;
  pieces.reserve(triangles.size());
  for (const auto& [a, b, c] : triangles) {
    const auto piece = Triangle::Between({VertexAt(vertices, a), VertexAt(vertices, b), VertexAt(vertices, c)});
    // A triangle without an area yields no piece, so the tree can hold fewer triangles than were
    // passed in, or none.
    if (piece) pieces.push_back(*piece);
  }
  return std::make_shared<MeshCollider>(std::move(pieces), extents, filter, material);
}

}  // namespace Physics
