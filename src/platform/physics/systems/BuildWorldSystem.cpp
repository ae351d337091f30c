/*
 * Rebuilds the physics world from scratch at each update, from the entities that have a
 * translation, a rotation and a collider.
 */
#include "platform/physics/systems/BuildWorldSystem.h"

#include "platform/ecs/EntityManager.h"
#include "platform/physics/Components.h"

namespace Physics {
namespace {

template <class Component>
Component OrDefault(const Ecs::EntityManager& entities, Ecs::Entity entity) {
  const auto* component = entities.Find<Component>(entity);
  return component != nullptr ? *component : Component{};
}

}  // namespace

void BuildWorldSystem::OnUpdate() {
  const Ecs::EntityManager& entities = Entities();
  // Both lists are cleared and filled together, so a body's index also finds its entity in
  // `EntityOf`.
  physicsWorld_.bodies.clear();
  entities_.clear();
  entities.ForEach<Translation, Rotation, BodyCollider>(
      [&](Ecs::Entity entity, const Translation& translation, const Rotation& rotation, const BodyCollider& collider) {
        entities_.push_back(entity);
        // Having a `Velocity` component is what makes a body dynamic, even if its value is zero; a
        // `Mass` alone does not. Absent components take their default values.
        physicsWorld_.bodies.push_back({.pose = {translation.value, rotation.value},
                                        .collider = collider.value,
                                        .isDynamic = entities.Has<Velocity>(entity),
                                        .velocity = OrDefault<Velocity>(entities, entity),
                                        .mass = OrDefault<Mass>(entities, entity),
                                        .damping = OrDefault<Damping>(entities, entity)});
      });
}

}  // namespace Physics
