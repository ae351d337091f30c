#pragma once

#include <optional>

#include "platform/base/FunctionRef.h"
#include "platform/physics/Mover.h"

namespace Physics {

struct Contact;

/// Two bodies of a step, of which `a` is dynamic.
struct Pair {
  Mover* a;
  Mover* b;

  /// False when the bounds, the shapes, the filters or the materials keep the two apart.
  [[nodiscard]] bool MayTouch() const { return a->bounds.Overlaps(b->bounds) && MayEverTouch(); }
  [[nodiscard]] bool Includes(const Mover* mover) const { return a == mover || b == mover; }

  /// One of the two is a sphere, and is tested against the other's shape.
  [[nodiscard]] const Mover& Sphere() const { return a->collider->IsSphere() ? *a : *b; }
  [[nodiscard]] const Mover& Shape() const { return a->collider->IsSphere() ? *b : *a; }

  /// Reports where the two touch as they stand.
  void FindContacts(FunctionRef<void(const Contact&)> found) const;
  /// When the two run into each other between `now` and the end of the step.
  [[nodiscard]] std::optional<SoftFloat> PredictImpact(SoftFloat now) const;

 private:
  [[nodiscard]] bool MayEverTouch() const;
};

/// One point at which a pair touches.
struct Contact {
  Pair pair;
  /// Of the sphere's centre from the other shape, but with the normal in the world's frame and from `b` toward `a`.
  Separation separation;
  /// What the latest pass of the solver applied along the normal, and what all passes did.
  SoftFloat lastImpulse;
  SoftFloat totalImpulse;

  [[nodiscard]] const SoftVector3& Normal() const { return separation.normal; }
  /// Negative while there is a gap.
  [[nodiscard]] SoftFloat Depth() const { return pair.Sphere().collider->Radius() - separation.distance; }
  [[nodiscard]] SoftVector3 Point() const { return pair.Sphere().pose.position + ArmOfSphere(pair.Sphere()); }

  /// From the origin of one of the two to the contact. Zero for a fixed body, which has no use for it.
  [[nodiscard]] SoftVector3 Arm(const Mover& mover) const;

 private:
  [[nodiscard]] SoftVector3 ArmOfSphere(const Mover& sphere) const;
};

}  // namespace Physics
