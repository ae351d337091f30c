#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/ecs/ComponentType.h"
#include "platform/ecs/Entity.h"

namespace Ecs {

/// The entities of one world and their components. Jobs may read while nobody writes.
///
/// A reference to a component holds until the next component of its type is added to any entity.
class EntityManager {
 public:
  /// The new entity has a default component of each of `types`.
  Entity Create(std::span<const ComponentType> types = {});

  template <class... Components>
  Entity CreateWith(Components... components) {
    const Entity entity = Create();
    (Add(entity, std::move(components)), ...);
    return entity;
  }

  /// Does nothing for an entity that does not exist.
  void Destroy(Entity entity);

  [[nodiscard]] bool Exists(Entity entity) const {
    return entity.index < slots_.size() && slots_[entity.index].alive &&
           slots_[entity.index].generation == entity.generation;
  }

  /// Replaces a component of the same type. Throws `ArgumentError` when the entity does not exist.
  template <class T>
  T& Add(Entity entity, T component = {}) {
    if (!Exists(entity)) ThrowMissing(entity);
    return static_cast<TypedStore<T>&>(StoreOf(ComponentType::Of<T>())).Put(entity.index, std::move(component));
  }

  template <class T>
  [[nodiscard]] bool Has(Entity entity) const {
    return Find<T>(entity) != nullptr;
  }

  /// Null when the entity does not exist or has no such component.
  template <class T>
  [[nodiscard]] const T* Find(Entity entity) const {
    return Exists(entity) ? At<T>(entity.index) : nullptr;
  }

  template <class T>
  [[nodiscard]] T* Find(Entity entity) {
    return Exists(entity) ? At<T>(entity.index) : nullptr;
  }

  /// Throws `ArgumentError` when the entity does not exist or has no such component.
  template <class T>
  [[nodiscard]] const T& Get(Entity entity) const {
    return Required(Find<T>(entity), entity);
  }

  template <class T>
  [[nodiscard]] T& Get(Entity entity) {
    return Required(Find<T>(entity), entity);
  }

  /// Calls `visit(entity, components...)` for each entity that has all of them, by rising index. That is the order of
  /// creation, except that a new entity takes the index that was freed last.
  template <class... Components, class Visit>
  void ForEach(Visit visit) {
    for (std::uint32_t index = 0; index < slots_.size(); ++index) {
      if (slots_[index].alive && (At<Components>(index) && ...)) {
        visit(Entity{index, slots_[index].generation}, *At<Components>(index)...);
      }
    }
  }

  template <class... Components, class Visit>
  void ForEach(Visit visit) const {
    const_cast<EntityManager*>(this)->ForEach<Components...>(
        [&](Entity entity, const Components&... components) { visit(entity, components...); });
  }

 private:
  struct Slot {
    std::uint32_t generation = 0;
    bool alive = false;
  };

  template <class T>
  [[nodiscard]] T* At(std::uint32_t index) const {
    const std::size_t id = ComponentType::Of<T>().Id();
    return id < stores_.size() && stores_[id] ? static_cast<TypedStore<T>&>(*stores_[id]).Find(index) : nullptr;
  }

  template <class T>
  T& Required(T* component, Entity entity) const {
    if (component == nullptr) ThrowMissing(entity);
    return *component;
  }

  ComponentStore& StoreOf(ComponentType type);
  [[noreturn]] void ThrowMissing(Entity entity) const;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeIndices_;
  std::vector<std::unique_ptr<ComponentStore>> stores_;  // By type id; null for a type that this world has not seen.
};

}  // namespace Ecs
