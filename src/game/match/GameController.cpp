/*
 * Builds physics bodies from templates and keeps scene objects in step with them. The map, player
 * and other variants all go through CreateCollider, which caches the shape, down to
 * CreatePhysicsBody, and then note their scene objects in tables keyed by the body. OnUpdate
 * carries position and rotation from body to node and never back. EmptyAll works from the same
 * tables, so a followed body has to be entered in both follow tables.
 */
#include "game/match/GameController.h"

#include "platform/ecs/World.h"
#include "platform/engine/Application.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Components.h"
#include "platform/physics/StepSettings.h"
#include "platform/physics/systems/BuildWorldSystem.h"

namespace {

template <class... Components>
void Append(std::vector<Ecs::ComponentType>& types) {
  (types.push_back(Ecs::ComponentType::Of<Components>()), ...);
}

Host::SceneObject& VisibleCopy(PhysicComponent& physic, Host::SceneObject* parent = nullptr) {
  Host::SceneObject& copy = Host::Instantiate(physic.Owner(), parent);
  copy.SetActive(true);
  return copy;
}

void DestroyObjects(GameController::Nodes& nodes) {
  for (const auto& [body, node] : nodes) {
    if (node) node->Destroy();
  }
  nodes.clear();
}

/// Null when the body has no node, or a scene load has taken it.
Host::SceneObject* NodeOf(const GameController::Nodes& nodes, Ecs::Entity body) {
  // Uses find, because [] would add an empty entry for each body that has no node.
  const auto found = nodes.find(body);
  return found != nodes.end() ? found->second.Get() : nullptr;
}

}  // namespace

void GameController::DeclareOrder(Ecs::Ordering& order) const { order.Before<Physics::BuildWorldSystem>(); }

void GameController::OnCreate() {
  Instance = this;
  GetWorld().FixedStep().SetTimestep((SoftFloat::One() / SoftFloat(60.0F)).ToFloat());
  Entities().CreateWith(Physics::StepSettings{
      .gravity = SoftVector3::FromFloats(0, -100, 0),
      .solverIterationCount = 1,
      .stabilization = {.enabled = true,
                        .frictionVelocities = true,
                        .velocityClippingFactor = SoftFloat::One(),
                        .inertiaScalingFactor = SoftFloat::Zero()},
      .threadCountHint = Host::Application::ProcessorCount(),
  });
}

void GameController::OnUpdate() {
  using Physics::Rotation, Physics::Translation, Physics::Velocity;
  // Velocity is not read; it limits the walk to dynamic bodies, the only ones that
  // CreatePhysicsBody gives one.
  Entities().ForEach<Translation, Rotation, Velocity>(
      [this](Ecs::Entity body, const Translation& translation, const Rotation& rotation, const Velocity&) {
        const auto position = translation.value.To<Host::Vector3>();
        if (auto* node = NodeOf(FollowNodes, body)) node->SetLocalPosition(position);
        if (auto* node = NodeOf(FollowNodeRotations, body)) {
          node->SetLocalPosition(position);
          node->SetLocalRotation(rotation.value.To<Host::Quaternion>());
        }
      });
}

void GameController::OnDestroy() {
  EmptyAll();
  // A newer world may have taken Instance over, and its value must survive the end of this one.
  if (Instance == this) Instance = nullptr;
}

void GameController::EmptyAll() {
  // Comes first, since DestroyObjects clears the table. One table is enough, as
  // CreatePlayerCollider enters each body in both.
  for (const auto& [body, node] : FollowNodeRotations) Entities().Destroy(body);
  DestroyObjects(FollowNodes);
  DestroyObjects(FollowNodeRotations);
  DestroyObjects(MapNode);
}

Ecs::Entity GameController::CreateMapCollider(PhysicComponent& physic) {
  const Ecs::Entity body = CreateCollider(physic);
  Host::SceneObject& copy = VisibleCopy(physic);
  // Placed once here, as OnUpdate does not touch MapNode.
  copy.SetPosition(physic.Owner().Position());
  copy.SetRotation(physic.Owner().Rotation());
  MapNode[body] = copy;
  return body;
}

Ecs::Entity GameController::CreateOtherCollider(PhysicComponent& physic) {
  const Ecs::Entity body = CreatePlayerCollider(physic);
  // CreatePlayerCollider has just made this node. A local position of zero centres the copy on it,
  // wherever the template stands.
  VisibleCopy(physic, FollowNodeRotations[body].Get()).SetLocalPosition({});
  return body;
}

Ecs::Entity GameController::CreatePlayerCollider(PhysicComponent& physic) {
  const Ecs::Entity body = CreateCollider(physic);
  FollowNodes[body] = Host::SceneObject::Create(physic.Owner().name + "_Node");
  FollowNodeRotations[body] = Host::SceneObject::Create(physic.Owner().name + "_NodeRotations");
  return body;
}

Ecs::Entity GameController::CreateCollider(PhysicComponent& physic) {
  const Host::SceneObject& object = physic.Owner();
  return CreateCollider(physic, SoftVector3::From(object.Position()), SoftQuaternion::From(object.Rotation()),
                        SoftVector3::From(object.LocalScale()));
}

Ecs::Entity GameController::CreateCollider(PhysicComponent& physic, const SoftVector3& position,
                                           const SoftQuaternion& rotation, const SoftVector3& scale) {
  Physics::ColliderPtr& collider = _Colliders[physic];
  // The scale counts only in the call that builds the shape: after a first body at scale 1, one
  // asked for at scale 2 gets the same collider. A null result is tried again at the next call.
  if (!collider) collider = physic.BuildCollider(scale);
  return CreateEntity(position, rotation, collider, physic.GetPhysicsParams());
}

Ecs::Entity GameController::CreateEntity(const SoftVector3& position, const SoftQuaternion& rotation,
                                         Physics::ColliderPtr collider, const PhysicsParams& params) {
  return CreatePhysicsBody(position, rotation, std::move(collider), params);
}

Ecs::Entity GameController::CreatePhysicsBody(const SoftVector3& position, const SoftQuaternion& orientation,
                                              Physics::ColliderPtr collider, const PhysicsParams& params) {
  using namespace Physics;
  // Thrown before the entity exists, so a failure leaves no half-made body.
  if (!collider) throw ArgumentNullError("collider");
  const MassProperties distribution = collider->GetMassProperties();
  const Mass mass = params.isDynamic ? Mass::Dynamic(distribution, params.mass) : Mass{};

  // The list is a member that is refilled for each body. Velocity, Mass and Damping are left out
  // for a static one, so they may be written only in the dynamic branch below.
  componentTypes.clear();
  Append<Translation, Rotation, LocalToWorld, BodyCollider, CustomTags>(componentTypes);
  if (params.isDynamic) Append<Velocity, Mass, Damping>(componentTypes);

  Ecs::EntityManager& entities = Entities();
  const Ecs::Entity body = entities.Create(componentTypes);
  entities.Get<Translation>(body).value = position;
  entities.Get<Rotation>(body).value = orientation;
  entities.Get<BodyCollider>(body).value = std::move(collider);
  if (params.isDynamic) {
    // Velocity holds the spin in the axes of the mass distribution, so the starting value is
    // turned by the inverse of that orientation; with an identity orientation it is unchanged.
    const SoftVector3 spin = Rotate(Inverse(distribution.orientation), params.startingAngularVelocity);
    entities.Get<Mass>(body) = mass;
    entities.Get<Velocity>(body) = {.linear = params.startingLinearVelocity, .angular = spin};
    entities.Get<Damping>(body) = {.linear = params.linearDamping, .angular = params.angularDamping};
  }
  return body;
}
