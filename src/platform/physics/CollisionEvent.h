#pragma once

#include <cstddef>

#include "platform/physics/SoftVector3.h"

namespace Physics {

/// All the touches of one pair in one step, summed up.
struct ContactDetails {
  /// In the world's frame.
  SoftVector3 averageContactPoint;
  /// Of the first touch, from body B toward body A.
  SoftVector3 normal;
  /// The total along the normals.
  SoftFloat impulse;
  int contactCount = 0;
};

/// Two bodies touched, and the material of one of them asks for events.
struct CollisionEvent {
  /// Positions in the world's bodies; A's is the lower.
  std::size_t bodyA = 0;
  std::size_t bodyB = 0;
  ContactDetails details;
};

}  // namespace Physics
