/*
 * Creates and destroys entities in slots that are used again, and makes a component store when its
 * type is first needed. `Destroy` puts the index on a stack, from which `Create` takes the last
 * one first.
 */
#include "platform/ecs/EntityManager.h"

#include <fmt/core.h>

#include "platform/base/Errors.h"

namespace Ecs {

Entity EntityManager::Create(std::span<const ComponentType> types) {
  auto index = static_cast<std::uint32_t>(slots_.size());
  if (freeIndices_.empty()) {
    slots_.emplace_back();
  } else {
    index = freeIndices_.back();
    freeIndices_.pop_back();
  }
  // A fresh slot goes from 0 to 1, so the null entity never matches. A reused one goes from 1 to
  // 2, which leaves old handles invalid.
  slots_[index] = {.generation = slots_[index].generation + 1, .alive = true};
  for (const ComponentType& type : types) StoreOf(type).AddDefault(index);
  return {index, slots_[index].generation};
}

void EntityManager::Destroy(Entity entity) {
  if (!Exists(entity)) return;
  // Stores know only indices: a component left here would pass to the next entity in the slot.
  for (const auto& store : stores_) {
    if (store) store->Remove(entity.index);
  }
  slots_[entity.index].alive = false;
  freeIndices_.push_back(entity.index);
}

ComponentStore& EntityManager::StoreOf(ComponentType type) {
  if (type.Id() >= stores_.size()) stores_.resize(type.Id() + 1);
  auto& store = stores_[type.Id()];
  if (!store) store = type.MakeStore();
  return *store;
}

void EntityManager::ThrowMissing(Entity entity) const {
  throw ArgumentError(fmt::format("Entity {}:{} {}.", entity.index, entity.generation,
                                  Exists(entity) ? "has no component of that type" : "does not exist"));
}

}  // namespace Ecs
