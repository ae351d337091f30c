#pragma once

#include <memory>
#include <typeindex>
#include <vector>

namespace Ecs {

class EntityManager;
class World;

/// Where a system runs among the other members of its group. A system that is not in that group is disregarded.
struct Ordering {
  std::vector<std::type_index> before;
  std::vector<std::type_index> after;

  template <class Other>
  Ordering& Before() {
    before.emplace_back(typeid(Other));
    return *this;
  }

  template <class Other>
  Ordering& After() {
    after.emplace_back(typeid(Other));
    return *this;
  }
};

/// Logic that a world owns and a group runs, on the main thread. Made by `World::GetOrCreateSystem`.
/// A script may hold on to one beyond the end of its world, and can then still use its plain members.
class System : public std::enable_shared_from_this<System> {
 public:
  System() = default;
  System(const System&) = delete;
  System& operator=(const System&) = delete;
  virtual ~System() = default;

  /// Runs the system once. Does nothing once its world is disposed.
  void Update();

  virtual void DeclareOrder(Ordering& /*order*/) const {}

  /// Both are there from `OnCreate` on.
  [[nodiscard]] World& GetWorld() const { return *world_; }
  [[nodiscard]] EntityManager& Entities() const;

 protected:
  virtual void OnCreate() {}
  /// Runs once, just before the first update.
  virtual void OnStartRunning() {}
  virtual void OnUpdate() = 0;
  /// Every system and entity of the world is still there.
  virtual void OnDestroy() {}

 private:
  friend class World;

  World* world_ = nullptr;
  bool running_ = false;
};

}  // namespace Ecs
