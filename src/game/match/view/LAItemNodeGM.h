#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/SceneObject.h"

/// Nodes for the overlay's items to follow, in groups under its object's children.
class LAItemNodeGM : public Host::Component {
 public:
  /// The names of those children: the schools' sites, and their buildings' name cards.
  enum class LAType : std::int32_t { 学校点位, 学校建筑名片 };

  /// The scene's first, or else a new one on an object of its own.
  [[nodiscard]] static Host::Ref<LAItemNodeGM> Instance();

  /// Empty when the group's child is missing.
  [[nodiscard]] std::optional<std::vector<Host::Ref<Host::SceneObject>>> GetLAItemNode(LAType lAType) const;

  /// Always the same node, moved to this world position.
  Host::SceneObject& GetFollowingPoints(const Host::Vector3& followingPoints);

  static void Describe(Reflect::TypeBuilder<LAItemNodeGM>& type);

 private:
  static inline Host::Ref<LAItemNodeGM> _Instance;

  Host::Ref<Host::SceneObject> _FollowingPoints;
};
