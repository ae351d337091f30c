#pragma once

#include "platform/physics/SoftVector3.h"

namespace Physics {

/// Measures that calm bodies in lasting contact when there are few solver iterations.
struct Stabilization {
  /// Without this, none of the others counts.
  bool enabled = false;
  /// Friction acts on the velocities that all the contacts' pushes leave, rather than after each single push.
  bool frictionVelocities = true;
  /// A touching body stops once it is slower than this many hundredths of what gravity adds in one step.
  SoftFloat velocityClippingFactor = SoftFloat::One();
  /// Each contact after its first makes a body harder to turn, by this share of its inertia.
  SoftFloat inertiaScalingFactor = SoftFloat::One();
};

/// Also a component: the step system follows the first entity that has one.
struct StepSettings {
  static constexpr SoftVector3 kEarthGravity = SoftVector3::FromFloats(0, -9.81F, 0);

  /// Units a second squared.
  SoftVector3 gravity = kEarthGravity;
  int solverIterationCount = 4;
  Stabilization stabilization;
  /// The most threads that a step may use. It uses one: waking another takes longer than a match's whole step.
  int threadCountHint = 1;
};

}  // namespace Physics
