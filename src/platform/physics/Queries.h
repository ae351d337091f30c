#pragma once

#include <optional>

#include "platform/physics/SoftVector3.h"

// What is asked of a shape and what it answers, all in the shape's own frame.

namespace Physics {

/// How a point lies to the nearest part of a surface.
struct Separation {
  /// Of unit length, out of the surface.
  SoftVector3 normal;
  /// Negative inside a solid.
  SoftFloat distance;
  /// False where the nearest part is an edge or a corner.
  bool onFace = true;

  /// Of a point that lies `offset` from an edge, a corner or a centre. `fallback` is the normal if that is too short.
  [[nodiscard]] static Separation Along(const SoftVector3& offset, const SoftVector3& fallback) {
    const SoftFloat length = Length(offset);
    return {length.IsZero() ? fallback : offset * (SoftFloat::One() / length), length, false};
  }
};

struct SurfaceHit {
  /// How far along the segment, from 0 to 1.
  SoftFloat fraction;
  SoftVector3 normal;
};

/// A sphere that moves in a straight line.
struct Sweep {
  SoftVector3 centre;
  SoftVector3 motion;
  SoftFloat radius;
  /// A touch does not count if the whole motion would end in no deeper an overlap than this.
  SoftFloat allowedDepth;

  /// The fraction of the motion at which the sphere meets a convex shape, given as its `Separation` from any point.
  /// That distance is a convex function along the path, so Newton's steps close in from before the touch and can
  /// never pass it. A face takes one step, an edge a few.
  [[nodiscard]] std::optional<SoftFloat> Against(const auto& separationFrom) const {
    constexpr int kMostSteps = 24;
    constexpr SoftFloat kToleranceInRadii(1.0F / 1024);
    const SoftFloat tolerance = radius * kToleranceInRadii;
    SoftFloat fraction;
    for (int step = 0; step < kMostSteps; ++step) {
      const Separation separation = separationFrom(step == 0 ? centre : centre + motion * fraction);
      const SoftFloat gap = separation.distance - radius;
      const SoftFloat closing = -Dot(motion, separation.normal);
      const SoftFloat stillToClose = closing * (SoftFloat::One() - fraction);
      if (!(stillToClose > tolerance && stillToClose - gap > allowedDepth)) return std::nullopt;
      if (gap <= tolerance) break;
      fraction += gap / closing;
    }
    return fraction;
  }
};

}  // namespace Physics
