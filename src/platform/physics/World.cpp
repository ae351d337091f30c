/*
 * Finds the closest hit by testing the ray against each participating body in that body's local
 * space.
 */
#include "platform/physics/World.h"

namespace Physics {

std::optional<RayHit> World::CastRay(const Ray& ray) const {
  const SoftVector3 delta = ray.end - ray.start;
  if (!delta.IsFinite()) return std::nullopt;

  std::optional<RayHit> closest;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const Body& body = bodies[i];
    if (!body.TakesPart() || !ray.filter.Meets(body.collider->Filter())) continue;
    const auto hit = body.collider->CastRay(body.pose.PointToLocal(ray.start), body.pose.DirectionToLocal(delta));
    // Fractions are the same in local and world space, so they compare directly. On a tie the
    // earlier body stays.
    if (!hit || (closest && hit->fraction >= closest->fraction)) continue;
    closest = RayHit{ray.start + delta * hit->fraction, body.pose.DirectionToWorld(hit->normal), hit->fraction, i};
  }
  return closest;
}

}  // namespace Physics
