#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/physics/SoftVector3.h"

namespace Physics {

/// An axis-aligned box for ruling things out. It keeps ranks, so a test of overlap is six integer comparisons.
class Bounds {
 public:
  Bounds() = default;
  Bounds(const SoftVector3& low, const SoftVector3& high) : low_(Ranks(low)), high_(Ranks(high)) {}

  /// The box between two corners, grown by `margin` on each axis.
  [[nodiscard]] static Bounds Around(const SoftVector3& a, const SoftVector3& b, const SoftVector3& margin) {
    return {Min(a, b) - margin, Max(a, b) + margin};
  }
  [[nodiscard]] static Bounds Around(const SoftVector3& centre, const SoftVector3& margin) {
    return {centre - margin, centre + margin};
  }

  [[nodiscard]] bool Overlaps(const Bounds& other) const {
    bool apart = false;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      apart |= low_[axis] > other.high_[axis];
      apart |= other.low_[axis] > high_[axis];
    }
    return !apart;
  }

  void Include(const Bounds& other) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      low_[axis] = std::min(low_[axis], other.low_[axis]);
      high_[axis] = std::max(high_[axis], other.high_[axis]);
    }
  }

 private:
  using Corner = std::array<std::int32_t, 3>;

  static Corner Ranks(const SoftVector3& v) { return {v.x.Rank(), v.y.Rank(), v.z.Rank()}; }

  Corner low_{};
  Corner high_{};
};

}  // namespace Physics
