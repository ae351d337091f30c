#pragma once

#include <cstdint>

#include "platform/physics/Body.h"

// An entity with a Translation, a Rotation and a BodyCollider is a body. With a Velocity it is a dynamic one, which
// its Mass and Damping then describe.

namespace Physics {

struct Translation {
  SoftVector3 value;
};

struct Rotation {
  SoftQuaternion value;
};

/// The columns of the body's matrix. Zero until the body has been through a step.
struct LocalToWorld {
  SoftVector3 right;
  SoftVector3 up;
  SoftVector3 forward;
  SoftVector3 position;
};

struct BodyCollider {
  ColliderPtr value;
};

/// For the game's own use.
struct CustomTags {
  std::uint8_t value = 0;
};

}  // namespace Physics
