#pragma once

#include <map>
#include <vector>

#include "game/match/PhysicComponent.h"
#include "platform/ecs/ComponentType.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/System.h"
#include "platform/engine/SceneObject.h"

/// Sets the physics up, builds bodies from templates, and lets scene objects follow the bodies that move.
class GameController : public Ecs::System {
 public:
  using Nodes = std::map<Ecs::Entity, Host::Ref<Host::SceneObject>>;

  /// A body, and a visible copy of the template where the template stands.
  Ecs::Entity CreateMapCollider(PhysicComponent& physic);
  /// A body with follow nodes, and a visible copy of the template that moves and turns with it.
  Ecs::Entity CreateOtherCollider(PhysicComponent& physic);
  /// A body with follow nodes and nothing to see.
  Ecs::Entity CreatePlayerCollider(PhysicComponent& physic);

  Ecs::Entity CreateCollider(PhysicComponent& physic);
  /// All bodies of one template share the collider that was built for the first.
  Ecs::Entity CreateCollider(PhysicComponent& physic, const SoftVector3& position, const SoftQuaternion& rotation,
                             const SoftVector3& scale);

  Ecs::Entity CreateEntity(const SoftVector3& position, const SoftQuaternion& rotation, Physics::ColliderPtr collider,
                           const PhysicsParams& params);
  Ecs::Entity CreatePhysicsBody(const SoftVector3& position, const SoftQuaternion& orientation,
                                Physics::ColliderPtr collider, const PhysicsParams& params);

  /// Destroys the bodies that have follow nodes, those nodes, and the copies of the map.
  void EmptyAll();

  void DeclareOrder(Ecs::Ordering& order) const override;

  /// Of the newest world; null once that is disposed.
  static inline GameController* Instance = nullptr;

  Nodes MapNode;
  /// Top-level objects that take their body's position in every view frame.
  Nodes FollowNodes;
  /// These take its rotation as well.
  Nodes FollowNodeRotations;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  std::map<Host::Ref<PhysicComponent>, Physics::ColliderPtr> _Colliders;
  std::vector<Ecs::ComponentType> componentTypes;
};
