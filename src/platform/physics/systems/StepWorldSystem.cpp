/*
 * Advances the built world by one fixed timestep, then translates the collision events from body
 * indices to entities for later readers and jobs.
 */
#include "platform/physics/systems/StepWorldSystem.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/ecs/World.h"
#include "platform/physics/systems/BuildWorldSystem.h"

namespace Physics {

Ecs::JobHandle StepWorldSystem::ScheduleCollisionJob(std::function<void(const EntityCollision&)> job,
                                                     Ecs::JobHandle after) const {
  // With no events nothing is scheduled, and the caller gets back the handle it passed in.
  if (collisions_.empty()) return after;
  // The job reads `collisions_` through `this` rather than a copy, and `std::ref` keeps the
  // algorithm from copying the function.
  return Ecs::JobHandle::Schedule([this, job = std::move(job)] { std::ranges::for_each(collisions_, std::ref(job)); },
                                  std::move(after));
}

void StepWorldSystem::DeclareOrder(Ecs::Ordering& order) const { order.After<BuildWorldSystem>(); }

void StepWorldSystem::OnUpdate() {
  auto& build = GetWorld().GetOrCreateSystem<BuildWorldSystem>();
  simulation_.Step(build.PhysicsWorld(), Settings(), SoftFloat(GetWorld().FixedStep().Timestep()));
  collisions_.clear();
  for (const CollisionEvent& event : simulation_.CollisionEvents()) {
    collisions_.push_back({build.EntityOf(event.bodyA), build.EntityOf(event.bodyB), event.details});
  }
}

StepSettings StepWorldSystem::Settings() const {
  std::optional<StepSettings> first;
  Entities().ForEach<StepSettings>([&](Ecs::Entity, const StepSettings& settings) {
    // Later entities with settings are ignored; with none at all, the defaults apply.
    if (!first) first = settings;
  });
  return first.value_or(StepSettings{});
}

}  // namespace Physics
