#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/ecs/JobHandle.h"
#include "platform/ecs/System.h"
#include "platform/physics/Simulation.h"

namespace Physics {

/// A `CollisionEvent` between entities.
struct EntityCollision {
  Ecs::Entity entityA;
  Ecs::Entity entityB;
  ContactDetails details;
};

/// Steps the built world by the timestep of the fixed-step group.
class StepWorldSystem final : public Ecs::System {
 public:
  /// Of the latest step, in the order of the entities. They last until the next update.
  [[nodiscard]] std::span<const EntityCollision> CollisionEvents() const { return collisions_; }

  /// Hands `job` each of those events in turn, on a worker thread. Complete it before the next update.
  [[nodiscard]] Ecs::JobHandle ScheduleCollisionJob(std::function<void(const EntityCollision&)> job,
                                                    Ecs::JobHandle after = {}) const;

  void DeclareOrder(Ecs::Ordering& order) const override;

 private:
  void OnUpdate() override;
  [[nodiscard]] StepSettings Settings() const;

  Simulation simulation_;
  std::vector<EntityCollision> collisions_;
};

}  // namespace Physics
