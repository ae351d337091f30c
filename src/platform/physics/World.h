#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/physics/Body.h"

namespace Physics {

/// The segment from `start` to `end`, which sees only the colliders that its filter meets.
struct Ray {
  SoftVector3 start;
  SoftVector3 end;
  CollisionFilter filter;
};

struct RayHit {
  SoftVector3 position;
  SoftVector3 normal;
  /// How far along the ray, from 0 to 1.
  SoftFloat fraction;
  /// A position in the world's bodies.
  std::size_t body = 0;
};

struct World {
  /// Their order decides every tie, so all clients must keep the same one.
  std::vector<Body> bodies;

  /// The closest hit. A ray that starts inside a sphere or a box hits it where it starts.
  [[nodiscard]] std::optional<RayHit> CastRay(const Ray& ray) const;
};

}  // namespace Physics
