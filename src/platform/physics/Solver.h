#pragma once

#include <span>

#include "platform/physics/Contacts.h"
#include "platform/physics/StepSettings.h"

namespace Physics {

/// Changes velocities so that bodies in contact no longer approach each other. It takes one contact at a time as a
/// collision of its own, which keeps momentum and needs no memory of earlier steps.
class Solver {
 public:
  Solver(const StepSettings& settings, SoftFloat seconds);

  [[nodiscard]] const SoftVector3& GravityPerStep() const { return gravityPerStep_; }

  /// For the contacts with which a step begins. Also parts bodies that overlap, and calms those in lasting contact.
  void SolveAtStart(Contacts& contacts, std::span<Mover> movers) const;
  /// The fixed contacts come last, so whatever is left unsolved presses into a moving body and never into a wall.
  void Solve(Contacts& contacts) const;

 private:
  void Pass(std::span<Contact> contacts) const;
  void Press(Contact& contact) const;
  [[nodiscard]] SoftFloat Rebound(const Contact& contact, SoftFloat closingSpeed) const;
  void ScaleInertia(Mover& mover) const;
  void ClipVelocity(Mover& mover) const;

  int iterations_;
  Stabilization stabilization_;
  SoftVector3 gravityPerStep_;
  SoftFloat clipSpeed_;
};

}  // namespace Physics
