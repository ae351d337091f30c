#pragma once

#include <vector>

#include "platform/ecs/System.h"

namespace Ecs {

/// A system that runs other systems: in the order of adding, except where their ordering declarations say otherwise.
class SystemGroup : public System {
 public:
  /// Does nothing for a member. Throws `InvalidOperationError`, and adds nothing, when the declarations form a circle.
  void Add(System& system);

  /// In the order in which they run.
  [[nodiscard]] const std::vector<System*>& Members() const { return sorted_; }

 protected:
  void OnUpdate() override { UpdateMembers(); }

  /// A member's error is logged, and the members after it still run.
  void UpdateMembers();

 private:
  std::vector<System*> added_;
  std::vector<System*> sorted_;
};

/// A group whose members run only when somebody ticks it by hand.
class ManualGroup : public SystemGroup {
 public:
  void CustomUpdate() { UpdateMembers(); }

 protected:
  void OnUpdate() final {}
};

}  // namespace Ecs
