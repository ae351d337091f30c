#pragma once

#include "platform/ecs/World.h"
#include "platform/physics/Components.h"
#include "platform/physics/systems/BuildWorldSystem.h"
#include "platform/physics/systems/ExportWorldSystem.h"
#include "platform/physics/systems/StepWorldSystem.h"

namespace Physics {

/// Makes every update of `group` one step of physics. Rules order themselves before `BuildWorldSystem`.
inline void AddSystems(Ecs::SystemGroup& group) {
  Ecs::World& world = group.GetWorld();
  group.Add(world.GetOrCreateSystem<BuildWorldSystem>());
  group.Add(world.GetOrCreateSystem<StepWorldSystem>());
  group.Add(world.GetOrCreateSystem<ExportWorldSystem>());
}

}  // namespace Physics
