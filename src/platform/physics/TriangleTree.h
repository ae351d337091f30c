#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/base/FunctionRef.h"
#include "platform/physics/Triangle.h"

namespace Physics {

/// A bounding-volume tree. Its shape, and so the order of every answer, depends on the triangles alone.
class TriangleTree {
 public:
  explicit TriangleTree(std::vector<Triangle> triangles);

  void ForEachOverlapping(const Bounds& bounds, FunctionRef<void(const Triangle&)> visit) const;

 private:
  /// The nodes are stored depth first, so a search needs no stack: it goes on to the next node or skips a subtree.
  struct Node {
    Bounds bounds;
    /// The first node that is not below this one. A leaf's is the very next.
    std::size_t skipTo;
    /// The first triangle below this node; a leaf has just that one.
    std::size_t triangle;
  };

  void AddSubtree(std::size_t first, std::size_t count);

  std::vector<Triangle> triangles_;
  std::vector<Node> nodes_;
};

}  // namespace Physics
