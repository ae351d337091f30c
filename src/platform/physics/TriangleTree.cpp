/*
 * Builds a binary tree over the triangles by halving them along their widest axis, then walks its
 * flat node array to find those whose bounds overlap a box.
 */
#include "platform/physics/TriangleTree.h"

#include <algorithm>
#include <utility>

namespace Physics {
namespace {

void SortAlongWidestAxis(std::span<Triangle> triangles) {
  SoftVector3 low = triangles.front().Middle();
  SoftVector3 high = low;
  for (const Triangle& triangle : triangles) {
    low = Min(low, triangle.Middle());
    high = Max(high, triangle.Middle());
  }
  const std::size_t axis = MaxAxis(high - low);
  // The sort is stable, so triangles with equal middles keep their incoming order.
  std::ranges::stable_sort(triangles, {}, [axis](const Triangle& triangle) { return triangle.Middle()[axis].Rank(); });
}

}  // namespace

TriangleTree::TriangleTree(std::vector<Triangle> triangles) : triangles_(std::move(triangles)) {
  // A tree with n leaves has 2n - 1 nodes, so this is enough for all of them.
  nodes_.reserve(2 * triangles_.size());
  if (!triangles_.empty()) AddSubtree(0, triangles_.size());
}

void TriangleTree::AddSubtree(std::size_t first, std::size_t count) {
  const std::span<Triangle> triangles = std::span(triangles_).subspan(first, count);
  Bounds bounds = triangles.front().GetBounds();
  for (const Triangle& triangle : triangles) bounds.Include(triangle.GetBounds());

  // Kept as an index because `skipTo` is known only once both halves have been added. With three
  // triangles the root skips to 5 and its first leaf, node 1, to 2.
  const std::size_t node = nodes_.size();
  nodes_.push_back({.bounds = bounds, .triangle = first});
  if (count > 1) {
    SortAlongWidestAxis(triangles);
    AddSubtree(first, count / 2);
    AddSubtree(first + count / 2, count - count / 2);
  }
  nodes_[node].skipTo = nodes_.size();
}

void TriangleTree::ForEachOverlapping(const Bounds& bounds, FunctionRef<void(const Triangle&)> visit) const {
  for (std::size_t i = 0; i < nodes_.size();) {
    const Node& node = nodes_[i];
    if (!node.bounds.Overlaps(bounds)) {
      i = node.skipTo;
    } else if (++i == node.skipTo) {
      // Only a leaf is followed directly by its own `skipTo`.
      visit(triangles_[node.triangle]);
    }
  }
}

}  // namespace Physics
