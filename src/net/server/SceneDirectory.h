#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/server/SceneCore.h"
#include "net/server/SharedMap.h"
#include "platform/base/FunctionRef.h"

namespace Net::Server {

/// A server's scenes, and the moves of players between them. No lock is held while a hook runs.
class SceneDirectory {
 public:
  using ScenePtr = std::shared_ptr<SceneCore>;

  /// The named scenes: those that are ticked.
  SharedMap<std::string, SceneCore> scenes;

  /// Lists `scene` under `name`. False, with nothing changed, when the name is empty or taken.
  bool Add(const std::string& name, const ScenePtr& scene, SceneCore::Serializer serializer);

  /// Takes the player out of its named scene and returns that; null when it is in none.
  ScenePtr Leave(NetPlayer& player);

  /// Takes the player out of every scene, the main ones included.
  void LeaveAll(NetPlayer& player);

  /// Tells the players of a scene that it has been removed, and leaves them in none.
  static void Disband(SceneCore& scene);

  [[nodiscard]] std::vector<ScenePtr> MainScenes() const;

  /// The first main scene with room; when all are full, a new one from `create`, named `prefix` and its number.
  [[nodiscard]] ScenePtr MainSceneWithRoom(const std::string& prefix, FunctionRef<ScenePtr()> create);

  /// Empties every scene without running a hook.
  void ForgetPlayers();

 private:
  std::mutex addMutex_;
  mutable std::mutex mainMutex_;
  std::vector<ScenePtr> mainScenes_;
};

}  // namespace Net::Server
