#pragma once

#include <cstdint>

#include "platform/engine/SceneObject.h"

/// All that skins see of a match: the nodes that follow its players. For an id that has no body, these do nothing or
/// answer false.
class PlayerNodes {
 public:
  /// Hangs the object at the origin of the node that moves with the player.
  virtual void AddFollowPlayerObject(std::uint8_t pid, Host::SceneObject& object) const = 0;
  /// The same with the node that also turns with the player.
  virtual void AddFollowPlayerObjectRotation(std::uint8_t pid, Host::SceneObject& object) const = 0;
  virtual bool GetFollowPlayerNode(std::uint8_t pid, Host::Ref<Host::SceneObject>& node) const = 0;

  /// Kept by the match's rules; null between matches.
  static inline const PlayerNodes* Running = nullptr;

 protected:
  virtual ~PlayerNodes() = default;
};
