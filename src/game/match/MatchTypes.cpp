/*
 * Describes the match's types to the reflection registry, so that scene files and the script can
 * reach them by name. Each Describe ties a string to a member, an enumerator or a function, and
 * RegisterMatchTypes hands the classes over after those of the shell and the view. The strings are
 * the outward names: a C++ member can be renamed freely as long as its string stays, but a changed
 * string no longer fits the scenes and scripts that use it.
 */
#include "game/match/MatchTypes.h"

#include "game/match/GameGMSystem.h"
#include "game/match/GameInputGM.h"
#include "game/match/InitECS.h"
#include "game/match/LockStepOperationSystem.h"
#include "game/match/ResourceManager.h"
#include "game/match/view/ViewTypes.h"
#include "game/shell/ShellTypes.h"
#include "platform/engine/EngineTypes.h"
#include "platform/reflect/Registry.h"

using Reflect::Scripted;
using Reflect::TypeBuilder;

// The settings of the scene.

namespace Physics {

void Describe(TypeBuilder<CombineMode>& type) {
  type.Enum("Physics.CombineMode")
      .Enumerator("GeometricMean", CombineMode::GeometricMean)
      .Enumerator("Minimum", CombineMode::Minimum)
      .Enumerator("Maximum", CombineMode::Maximum)
      .Enumerator("ArithmeticMean", CombineMode::ArithmeticMean);
}

void Describe(TypeBuilder<CollisionResponse>& type) {
  type.Enum("Physics.CollisionResponse")
      .Enumerator("Collide", CollisionResponse::Collide)
      .Enumerator("CollideAndRaiseEvents", CollisionResponse::CollideAndRaiseEvents)
      .Enumerator("None", CollisionResponse::None);
}

}  // namespace Physics

// The values behind these names have gaps (0, 2 and 31), so a new shape needs a number of its own
// as well as an entry here and a case in BuildCollider.
void Describe(TypeBuilder<ShapeType>& type) {
  type.Enum("ShapeType")
      .Enumerator("Box", ShapeType::Box)
      .Enumerator("Sphere", ShapeType::Sphere)
      .Enumerator("Mesh", ShapeType::Mesh);
}

// Members that are not set keep the defaults of the class, under which a body belongs to all
// categories and collides with all of them.
void MaterialTemplate::Describe(TypeBuilder<MaterialTemplate>& type) {
  type.Class("MaterialTemplate")
      .Field("Friction", &MaterialTemplate::Friction)
      .Field("FrictionCombine", &MaterialTemplate::FrictionCombine)
      .Field("Restitution", &MaterialTemplate::Restitution)
      .Field("RestitutionCombine", &MaterialTemplate::RestitutionCombine)
      .Field("CollisionResponse", &MaterialTemplate::CollisionResponse)
      .Field("CustomTags", &MaterialTemplate::CustomTags)
      .Field("BelongsTo", &MaterialTemplate::BelongsTo)
      .Field("CollidesWith", &MaterialTemplate::CollidesWith);
}

// These are plain floats and vectors. GetPhysicsParams converts them to the soft types, so a new
// setting that the physics reads needs an entry here and a conversion there.
void PhysicComponent::Describe(TypeBuilder<PhysicComponent>& type) {
  type.LiveClass("PhysicComponent")
      .Base<Host::Component>()
      .Field("_ShapeType", &PhysicComponent::_ShapeType)
      .Field("_IsDynamic", &PhysicComponent::_IsDynamic)
      .Field("_Mass", &PhysicComponent::_Mass)
      .Field("_StartingLinearVelocity", &PhysicComponent::_StartingLinearVelocity)
      .Field("_LinearDamping", &PhysicComponent::_LinearDamping)
      .Field("_StartingAngularVelocity", &PhysicComponent::_StartingAngularVelocity)
      .Field("_AngularDamping", &PhysicComponent::_AngularDamping)
      .Field("Template", &PhysicComponent::Template);
}

// The templates, map pieces and goal points are absent because OnWake gathers them from child
// objects.
void ResourceManager::Describe(TypeBuilder<ResourceManager>& type) {
  type.LiveClass("ResourceManager").Base<Host::Component>().Field("seed", &ResourceManager::seed);
}

// The leading underscores are part of the outward names.
void GameInputGM::Describe(TypeBuilder<GameInputGM>& type) {
  type.LiveClass("GameInputGM")
      .Base<Host::Component>()
      .Field("_MoveStick", &GameInputGM::_MoveStick)
      .Field("_XuLiStick", &GameInputGM::_XuLiStick)
      .Field("_SkipBtn", &GameInputGM::_SkipBtn)
      .Field("_FlashBtn", &GameInputGM::_FlashBtn);
}

// What the script uses.

void InitECS::Describe(TypeBuilder<InitECS>& type) { type.LiveClass("InitECS", Scripted()).StaticMethod("Init", Init); }

// Name and Camp are all that the script gets of a player's state. The charge and its limits are
// left out, since the rules compute with them and they must stay the same on every client.
void PlayerState::Describe(TypeBuilder<PlayerState>& type) {
  type.LiveClass("LockStepOperationSystem.PlayerState", Scripted())
      .Field("Name", &PlayerState::Name)
      .Field("Camp", &PlayerState::Camp);
}

void MatchResult::Describe(TypeBuilder<MatchResult>& type) {
  type.Record("MatchResult", Scripted())
      .Field("frame", &MatchResult::frame)
      .Field("redScore", &MatchResult::redScore)
      .Field("blueScore", &MatchResult::blueScore)
      .Field("stateHash", &MatchResult::stateHash);
}

void LockStepOperationSystem::Describe(TypeBuilder<LockStepOperationSystem>& type) {
  using Self = LockStepOperationSystem;
  // Reads the static at each call, so the script gets the system of the present world and not
  // whatever was there at registration.
  const auto instance = [] { return Instance; };
  type.LiveClass("LockStepOperationSystem", Scripted())
      .StaticProperty("Instance", instance, nullptr)
      .Field("StartGameEvent", &Self::StartGameEvent)
      .Field("UpdateTimeEvent", &Self::UpdateTimeEvent)
      .Field("IsSpectators", &Self::IsSpectators)
      .Field("XuLiEvent", &Self::XuLiEvent)
      .Field("PlayEvent", &Self::PlayEvent)
      .Field("DoubleHitEvent", &Self::DoubleHitEvent)
      .Field("Result", &Self::Result);
}

void GameGMSystem::Describe(TypeBuilder<GameGMSystem>& type) {
  const auto instance = [] { return Instance; };
  // A copy: the rules count on finding every player in their own table.
  const auto playerStates = [](const GameGMSystem& self) {
    // This copies the table but not the states in it, which are shared pointers. A script that
    // removes an entry changes its own copy, while a Name or Camp that it sets through an entry
    // changes the live player. The result is null as long as the system has no table.
    return self.PlayerStates ? std::make_shared<PlayerStateTable>(*self.PlayerStates) : nullptr;
  };
  // The strings repeat the members' spelling, so a script has to write MyGoalsEvrnt exactly like
  // that.
  type.LiveClass("GameGMSystem", Scripted())
      .StaticProperty("Instance", instance, nullptr)
      .Property("PlayerStates", playerStates, nullptr)
      .Field("MyGoalsEvrnt", &GameGMSystem::MyGoalsEvrnt)
      .Field("SettlementEvent", &GameGMSystem::SettlementEvent);
}

// The enums and MaterialTemplate are described above but not listed here; they are the types of
// PhysicComponent's fields, directly or through its Template. A new class that scenes or scripts
// should name has to be added to one of the two lists.
void RegisterMatchTypes() {
  RegisterShellTypes();
  RegisterViewTypes();
  Reflect::Register<PhysicComponent, ResourceManager, GameInputGM>("Match");
  Reflect::Register<InitECS, PlayerState, MatchResult, LockStepOperationSystem, GameGMSystem>("Match");
}
