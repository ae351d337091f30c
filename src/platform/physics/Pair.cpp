/*
 * Works out whether, where and when two bodies touch, always as a sphere against a shape. The
 * sphere's centre is taken into the shape's frame, the collider answers there, and normals are
 * turned back to the world. Which body is `a` is told by address, so these methods need the pair's
 * own movers and not copies.
 */
#include "platform/physics/Pair.h"

namespace Physics {
namespace {

/// Moving bodies may sink this far into each other, or a crowd would spend the step on ever smaller impacts.
constexpr SoftFloat kAllowedDepthInRadii(1.0F / 16);

}  // namespace

bool Pair::MayEverTouch() const {
  const Collider& first = *a->collider;
  const Collider& second = *b->collider;
  // Without a sphere in the pair, Sphere() would return a body that is none, so such pairs are
  // ruled out here.
  return (first.IsSphere() || second.IsSphere()) && first.Filter().Meets(second.Filter()) &&
         CombinedResponse(first.GetMaterial(), second.GetMaterial()) != CollisionResponse::None;
}

void Pair::FindContacts(FunctionRef<void(const Contact&)> found) const {
  const Mover& sphere = Sphere();
  const Mover& shape = Shape();
  const SoftVector3 centre = shape.ShapePose().PointToLocal(sphere.pose.position);
  // The skin widens the search, so a contact may be reported while there is still a gap.
  shape.collider->FindNear(centre, sphere.collider->Radius() + sphere.skin, [&](Separation separation) {
    const SoftVector3 normal = shape.ShapePose().DirectionToWorld(separation.normal);
    // The shape's normal points toward the sphere, so it already leads from `b` to `a` when the
    // sphere is `a`.
    separation.normal = &sphere == a ? normal : -normal;
    found(Contact{*this, separation});
  });
}

std::optional<SoftFloat> Pair::PredictImpact(SoftFloat now) const {
  const Mover& sphere = Sphere();
  const Mover& shape = Shape();
  const Pose frame = shape.ShapePose();
  const SoftFloat remaining = SoftFloat::One() - now;
  const SoftFloat radius = sphere.collider->Radius();
  // The shape is held still and the sphere gets the relative motion. Against a fixed body the core
  // is swept with no overlap allowed; between moving bodies it is the full radius, with a
  // sixteenth of it allowed.
  const auto fraction = shape.collider->CastSphere({
      .centre = frame.DirectionToLocal(sphere.PositionAt(now) - shape.PositionAt(now)),
      .motion = frame.DirectionToLocal((sphere.motion - shape.motion) * remaining),
      .radius = b->isDynamic ? radius : sphere.coreRadius,
      .allowedDepth = b->isDynamic ? radius * kAllowedDepthInRadii : SoftFloat::Zero(),
  });
  if (!fraction) return std::nullopt;
  // The fraction is of what remains: half of the way from 0.5 gives 0.75.
  return Min(now + remaining * *fraction, SoftFloat::One());
}

SoftVector3 Contact::Arm(const Mover& mover) const {
  if (!mover.isDynamic) return {};
  return mover.collider->IsSphere() ? ArmOfSphere(mover) : Point() - mover.pose.position;
}

SoftVector3 Contact::ArmOfSphere(const Mover& sphere) const {
  // The normal leads toward `a`, so the surface of `a` is reached against it and that of `b` along
  // it.
  return (&sphere == pair.a ? -Normal() : Normal()) * sphere.collider->Radius();
}

}  // namespace Physics
