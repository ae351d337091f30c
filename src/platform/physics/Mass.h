#pragma once

#include "platform/physics/SoftQuaternion.h"

namespace Physics {

/// How a shape spreads a mass of 1 about the body's origin.
struct MassProperties {
  /// The moments about the principal axes.
  SoftVector3 inertia;
  /// The principal axes in the body's frame. Every collider's are the body's own.
  SoftQuaternion orientation;

  [[nodiscard]] static MassProperties OfSphere(SoftFloat radius);
  [[nodiscard]] static MassProperties OfBox(const SoftVector3& halfSize);
};

/// The default yields to nothing.
struct Mass {
  SoftFloat inverseMass;
  SoftVector3 inverseInertia;

  /// Throws ArgumentError unless `mass` is positive and finite.
  [[nodiscard]] static Mass Dynamic(const MassProperties& properties, SoftFloat mass);
};

}  // namespace Physics
