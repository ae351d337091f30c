#include "platform/physics/Solver.h"

#include <algorithm>

namespace Physics {
namespace {

constexpr SoftFloat kClipSpeedInGravitySteps(0.01F);
/// Each of two overlapping bodies drifts by this share of the overlap in a step. More would overshoot in a crowd.
constexpr SoftFloat kDriftShare(0.25F);
/// A slip below this, in units a second, is the rounding error of a body that rolls.
constexpr SoftFloat kLeastSlip(1.0F / 8192);

/// The two bodies of a contact as seen from its point.
struct Grip {
  Mover& a;
  Mover& b;
  SoftVector3 armA;
  SoftVector3 armB;

  [[nodiscard]] SoftVector3 Velocity() const {
    return b.isDynamic ? a.VelocityAt(armA) - b.VelocityAt(armB) : a.VelocityAt(armA);
  }

  /// The impulse along `direction` that changes `Velocity` by `speed` along it. Zero if neither body yields.
  [[nodiscard]] SoftFloat ImpulseFor(SoftFloat speed, const SoftVector3& direction) const {
    const SoftFloat inverseMass = a.InverseMassAt(armA, direction) + b.InverseMassAt(armB, direction);
    return inverseMass.IsZero() ? SoftFloat::Zero() : speed / inverseMass;
  }

  void Apply(const SoftVector3& impulse) const {
    a.ApplyImpulse(armA, impulse);
    b.ApplyImpulse(armB, -impulse);
  }
};

/// A push along the normal goes through a sphere's centre and cannot turn it.
SoftVector3 ArmForPush(const Contact& contact, const Mover& mover) {
  return mover.collider->IsSphere() ? SoftVector3::Zero() : contact.Arm(mover);
}

/// Stops the slip at the contact, as far as the latest push allows.
void Rub(const Contact& contact) {
  const auto [a, b] = contact.pair;
  if (contact.lastImpulse.IsZero()) return;
  const Grip grip{*a, *b, contact.Arm(*a), contact.Arm(*b)};
  const SoftVector3 velocity = grip.Velocity();
  const SoftVector3 slip = velocity - contact.Normal() * Dot(velocity, contact.Normal());
  if (MaxComponent(Abs(slip)) < kLeastSlip) return;

  const SoftFloat speed = Length(slip);
  const SoftVector3 against = slip * (-SoftFloat::One() / speed);
  const SoftFloat most = CombinedFriction(a->collider->GetMaterial(), b->collider->GetMaterial()) * contact.lastImpulse;
  grip.Apply(against * Min(grip.ImpulseFor(speed, against), most));
}

void DriftApart(const Contact& contact) {
  const SoftFloat depth = contact.Depth();
  if (!(depth > contact.pair.Sphere().skin)) return;
  const auto [a, b] = contact.pair;
  const SoftVector3 shift = contact.Normal() * (depth * kDriftShare);
  if (!a->mass.inverseMass.IsZero()) a->drift += shift;
  if (!b->mass.inverseMass.IsZero()) b->drift -= shift;
}

void DriftAlong(const Contact& fixed) {
  SoftVector3& drift = fixed.pair.a->drift;
  if (!drift.IsZero()) drift -= fixed.Normal() * Min(Dot(drift, fixed.Normal()), SoftFloat::Zero());
}

void Count(std::span<const Contact> contacts) {
  for (const Contact& contact : contacts) {
    ++contact.pair.a->contactCount;
    ++contact.pair.b->contactCount;
  }
}

}  // namespace

Solver::Solver(const StepSettings& settings, SoftFloat seconds)
    : iterations_(std::max(settings.solverIterationCount, 1)),
      stabilization_(settings.stabilization),
      gravityPerStep_(settings.gravity * seconds),
      clipSpeed_(Length(gravityPerStep_) * kClipSpeedInGravitySteps * stabilization_.velocityClippingFactor) {}

void Solver::SolveAtStart(Contacts& contacts, std::span<Mover> movers) const {
  std::ranges::for_each(contacts.moving, DriftApart);
  std::ranges::for_each(contacts.fixed, DriftAlong);
  if (!stabilization_.enabled) return Solve(contacts);

  Count(contacts.moving);
  Count(contacts.fixed);
  for (Mover& mover : movers) ScaleInertia(mover);
  Solve(contacts);
  for (Mover& mover : movers) ClipVelocity(mover);
}

void Solver::Solve(Contacts& contacts) const {
  for (int i = 0; i < iterations_; ++i) {
    Pass(contacts.moving);
    Pass(contacts.fixed);
  }
}

void Solver::Pass(std::span<Contact> contacts) const {
  const bool frictionWaits = stabilization_.enabled && stabilization_.frictionVelocities;
  for (Contact& contact : contacts) {
    Press(contact);
    if (!frictionWaits) Rub(contact);
  }
  if (frictionWaits) std::ranges::for_each(contacts, Rub);
}

void Solver::Press(Contact& contact) const {
  const auto [a, b] = contact.pair;
  const Grip grip{*a, *b, ArmForPush(contact, *a), ArmForPush(contact, *b)};
  const SoftFloat closingSpeed = -Dot(grip.Velocity(), contact.Normal());
  contact.lastImpulse = SoftFloat::Zero();
  if (!(closingSpeed > SoftFloat::Zero())) return;
  contact.lastImpulse = grip.ImpulseFor(closingSpeed + Rebound(contact, closingSpeed), contact.Normal());
  contact.totalImpulse += contact.lastImpulse;
  grip.Apply(contact.Normal() * contact.lastImpulse);
}

/// What gravity adds in two steps is weight and does not bounce. A step's velocity is the true one at its middle, so a
/// bounce off a fixed body at any other moment is corrected for the gravity between, or it would gain or lose height.
SoftFloat Solver::Rebound(const Contact& contact, SoftFloat closingSpeed) const {
  const auto [a, b] = contact.pair;
  const SoftFloat weight = -Dot(gravityPerStep_, contact.Normal());
  if (closingSpeed <= Abs(weight + weight)) return SoftFloat::Zero();
  const SoftFloat restitution = CombinedRestitution(a->collider->GetMaterial(), b->collider->GetMaterial());
  if (restitution.IsZero() || b->isDynamic) return restitution * closingSpeed;
  const SoftFloat early = (SoftFloat::Half() - a->time) * weight;
  return Max(restitution * (closingSpeed - early) - early, SoftFloat::Zero());
}

void Solver::ScaleInertia(Mover& mover) const {
  if (mover.contactCount < 2 || !(stabilization_.inertiaScalingFactor > SoftFloat::Zero())) return;
  const SoftFloat scale = SoftFloat::One() + stabilization_.inertiaScalingFactor * SoftFloat(mover.contactCount - 1);
  mover.mass.inverseInertia = mover.mass.inverseInertia / scale;
}

void Solver::ClipVelocity(Mover& mover) const {
  if (mover.contactCount == 0 || MaxComponent(Abs(mover.linear)) >= clipSpeed_) return;
  if (MaxComponent(Abs(mover.angular)) * MaxComponent(mover.collider->Extents()) >= clipSpeed_) return;
  mover.linear = {};
  mover.angular = {};
}

}  // namespace Physics
