/*
 * Replaces the running match with a fresh default world. InitWith checks the frame time, disposes
 * the old worlds, swaps the presenter and only then creates the systems, so old systems end under
 * their own presenter and new ones start under theirs.
 */
#include "game/match/InitECS.h"

#include "game/match/CollisionEventSystem.h"
#include "game/match/GameController.h"
#include "game/match/GameGMSystem.h"
#include "game/match/LockStepOperationSystem.h"
#include "game/match/LockStepSystem.h"
#include "game/match/ScenePresenter.h"
#include "game/match/view/CameraSystem.h"
#include "game/shell/GlobalData.h"
#include "platform/ecs/World.h"
#include "platform/physics/systems/Systems.h"

void InitECS::Init() { InitWith(std::make_unique<ScenePresenter>()); }

void InitECS::InitWith(std::unique_ptr<MatchPresenter> presenter) {
  // Called for its exception alone, so it must come before anything is disposed.
  std::ignore = LockStepSystem::ViewFramesPerLogicFrame(GlobalData::Instance().SyncSceneTime);
  Host::Log::Info("初始化执行!!!");
  Ecs::World::DisposeAll();
  MatchPresenter::SetCurrent(std::move(presenter));

  Ecs::World& world = Ecs::World::CreateDefault("Default World");
  world.AddToGroup<Ecs::FixedStepGroup, LockStepSystem, CameraSystem>();
  world.AddToGroup<LockStepLogicGroup, LockStepOperationSystem>();
  Physics::AddSystems(world.AddToGroup<LockStepViewGroup, CollisionEventSystem, GameGMSystem, GameController>());
}
