#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/match/KeyValue.h"
#include "game/match/PhysicComponent.h"
#include "game/shell/Camps.h"
#include "platform/engine/SceneObject.h"

/// What a match is built from. As it wakes it collects the body templates below its child "Prefabs", the pieces of the
/// pitch below "Maps" and the children of "TheGoalPoints", and hides the first two.
class ResourceManager : public Host::Component {
 public:
  /// The one that woke last, or else the first in the scene; empty when there is none.
  [[nodiscard]] static Host::Ref<ResourceManager> Instance();

  /// The first template of that name; empty when there is none.
  [[nodiscard]] Host::Ref<PhysicComponent> GetPhysicComponent(std::string_view key) const;
  [[nodiscard]] std::vector<Host::Ref<PhysicComponent>>& GetPhysicComponentMaps() { return _PhysicComponentMaps; }

  /// Zero when no goal point is named after the camp.
  [[nodiscard]] SoftVector3 GetGoalPos(Camps camps) const;

  static void Describe(Reflect::TypeBuilder<ResourceManager>& type);

  /// The red camp's first. Each is named after the camp that scores in it.
  std::vector<Host::Ref<Host::SceneObject>> GoalPoints;
  std::int32_t seed = 0;

 protected:
  void OnWake() override;

 private:
  [[nodiscard]] std::vector<Host::Ref<PhysicComponent>> CollectAndHide(std::string_view child) const;

  static inline Host::Ref<ResourceManager> _instance;

  std::vector<KeyValue<std::string, Host::Ref<PhysicComponent>>> _PhysicComponentTemplates;
  std::vector<Host::Ref<PhysicComponent>> _PhysicComponentMaps;
};
