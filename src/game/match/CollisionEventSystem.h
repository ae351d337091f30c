#pragma once

#include <vector>

#include "platform/ecs/System.h"
#include "platform/physics/systems/StepWorldSystem.h"

/// Turns the touches between players and the ball that the last physics step found into match state.
class CollisionEventSystem : public Ecs::System {
 public:
  void DeclareOrder(Ecs::Ordering& order) const override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  /// The job that picks the events in which a player takes part.
  struct CollisionEvent {
    void operator()(const Physics::EntityCollision& event) const;

    const Ecs::EntityManager& EntityManager;
    std::vector<Physics::EntityCollision>& CollisionEvents;
  };

  void Touch(Ecs::Entity ball, Ecs::Entity player, const SoftVector3& contactPoint);

  Physics::StepWorldSystem* m_stepPhysicsWorld = nullptr;
  std::vector<Physics::EntityCollision> collisionEvents;
};
