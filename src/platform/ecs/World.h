#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/base/Event.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/FixedStepGroup.h"

namespace Ecs {

/// Entities and the systems that work on them. Main thread only.
class World {
 public:
  /// A world that its owner steps by hand, through `FixedStep()`.
  explicit World(std::string name);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  /// Makes the world that `Default()` returns, in place of any other. The running engine steps it, and disposes it
  /// when the application quits.
  static World& CreateDefault(std::string name);
  /// Null when there is none.
  [[nodiscard]] static World* Default();
  /// Disposes every world. A system may call this: its world is freed when its step returns.
  static void DisposeAll();

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] bool IsDisposed() const { return disposed_; }
  [[nodiscard]] EntityManager& Entities() { return entities_; }
  [[nodiscard]] FixedStepGroup& FixedStep() { return GetOrCreateSystem<FixedStepGroup>(); }

  /// Null when the world has no system of exactly this type.
  template <std::derived_from<System> T>
  [[nodiscard]] T* FindSystem() const {
    return static_cast<T*>(FindSystem(typeid(T)));
  }

  /// A new system belongs to no group. It can be found during its own `OnCreate`, so systems may ask for each other.
  template <std::derived_from<System> T>
  T& GetOrCreateSystem() {
    T* existing = FindSystem<T>();
    return existing != nullptr ? *existing : static_cast<T&>(Adopt(std::make_shared<T>()));
  }

  /// Gets or creates a group and some systems, in this order, and makes the systems members of the group.
  template <std::derived_from<SystemGroup> Group, std::derived_from<System>... Members>
  Group& AddToGroup() {
    Group& group = GetOrCreateSystem<Group>();
    (group.Add(GetOrCreateSystem<Members>()), ...);
    return group;
  }

  /// Destroys the systems, newest first, and then the entities.
  void Dispose();

 private:
  [[nodiscard]] System* FindSystem(const std::type_info& type) const;
  System& Adopt(std::shared_ptr<System> system);
  void LeaveMainLoop();

  std::string name_;
  bool disposed_ = false;
  EntityManager entities_;
  std::vector<std::shared_ptr<System>> systems_;
  Handler<> stepHandler_;  // Of the default world; it owns that world.
};

}  // namespace Ecs
