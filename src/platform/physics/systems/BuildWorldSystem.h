#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/ecs/System.h"
#include "platform/physics/World.h"

namespace Physics {

/// Copies the entities that are bodies into a physics world, in the order of the entities.
class BuildWorldSystem final : public Ecs::System {
 public:
  /// Empty before the first update. The step moves its bodies; later changes to the entities wait for the next build.
  [[nodiscard]] Physics::World& PhysicsWorld() { return physicsWorld_; }
  [[nodiscard]] std::optional<RayHit> CastRay(const Ray& ray) const { return physicsWorld_.CastRay(ray); }

  /// `body` is a position in the physics world's bodies.
  [[nodiscard]] Ecs::Entity EntityOf(std::size_t body) const { return entities_.at(body); }

 private:
  void OnUpdate() override;

  Physics::World physicsWorld_;
  std::vector<Ecs::Entity> entities_;
};

}  // namespace Physics
