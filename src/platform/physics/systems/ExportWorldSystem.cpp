/*
 * After the step, copies each body's pose into its entity's matrix, and for dynamic bodies the
 * position, rotation and velocity too. Bodies and entities are matched by index through the build
 * system.
 */
#include "platform/physics/systems/ExportWorldSystem.h"

#include "platform/ecs/World.h"
#include "platform/physics/Components.h"
#include "platform/physics/systems/BuildWorldSystem.h"
#include "platform/physics/systems/StepWorldSystem.h"

namespace Physics {
namespace {

LocalToWorld MatrixOf(const Pose& pose) {
  constexpr SoftFloat kOne = SoftFloat::One();
  const SoftVector3 right = pose.DirectionToWorld({.x = kOne});
  const SoftVector3 up = pose.DirectionToWorld({.y = kOne});
  // A rotation keeps the axes perpendicular, so the third comes from a cross product: unrotated,
  // right and up give (0, 0, 1).
  return {right, up, Cross(right, up), pose.position};
}

template <class Component>
void SetIfPresent(Ecs::EntityManager& entities, Ecs::Entity entity, const Component& value) {
  // Never adds a component: an entity without one is left as it is.
  if (auto* component = entities.Find<Component>(entity)) *component = value;
}

}  // namespace

void ExportWorldSystem::DeclareOrder(Ecs::Ordering& order) const { order.After<StepWorldSystem>(); }

void ExportWorldSystem::OnUpdate() {
  auto& build = GetWorld().GetOrCreateSystem<BuildWorldSystem>();
  Ecs::EntityManager& entities = Entities();
  const std::vector<Body>& bodies = build.PhysicsWorld().bodies;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const Body& body = bodies[i];
    const Ecs::Entity entity = build.EntityOf(i);
    SetIfPresent(entities, entity, MatrixOf(body.pose));
    // Other bodies get only their matrix; their translation and rotation stay as the entity had
    // them.
    if (!body.isDynamic) continue;
    SetIfPresent(entities, entity, Translation{body.pose.position});
    SetIfPresent(entities, entity, Rotation{body.pose.rotation});
    SetIfPresent(entities, entity, body.velocity);
  }
}

}  // namespace Physics
