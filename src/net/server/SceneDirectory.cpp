#include "net/server/SceneDirectory.h"

#include "net/server/NetPlayer.h"

namespace Net::Server {
namespace {

constexpr int kMainSceneCapacity = 100;

}  // namespace

bool SceneDirectory::Add(const std::string& name, const ScenePtr& scene, SceneCore::Serializer serializer) {
  const std::lock_guard lock(addMutex_);
  if (name.empty() || !scene || scenes.Find(name)) return false;
  // Before it is listed, because the next tick may begin at once.
  scene->Name = name;
  scene->onSerializeOptHandle = std::move(serializer);
  return scenes.TryAdd(name, scene);
}

SceneDirectory::ScenePtr SceneDirectory::Leave(NetPlayer& player) {
  ScenePtr scene = scenes.Find(player.sceneID);
  if (scene) scene->Remove(player);
  return scene;
}

void SceneDirectory::LeaveAll(NetPlayer& player) {
  Leave(player);
  if (const ScenePtr unlisted = player.Scene()) unlisted->Remove(player);
  for (const ScenePtr& scene : MainScenes()) scene->Remove(player);
}

void SceneDirectory::Disband(SceneCore& scene) {
  for (const auto& player : scene.GetMembers()) {
    player->OnRemove();
    player->Unlink(scene);
  }
}

std::vector<SceneDirectory::ScenePtr> SceneDirectory::MainScenes() const {
  const std::lock_guard lock(mainMutex_);
  return mainScenes_;
}

SceneDirectory::ScenePtr SceneDirectory::MainSceneWithRoom(const std::string& prefix, FunctionRef<ScenePtr()> create) {
  const std::lock_guard lock(mainMutex_);
  for (const ScenePtr& scene : mainScenes_) {
    if (!scene->IsFull()) return scene;
  }
  ScenePtr scene = create();
  scene->Name = prefix + std::to_string(mainScenes_.size());
  scene->SetCount(kMainSceneCapacity);
  return mainScenes_.emplace_back(std::move(scene));
}

void SceneDirectory::ForgetPlayers() {
  for (const ScenePtr& scene : scenes.Values()) scene->ForgetPlayers();
  for (const ScenePtr& scene : MainScenes()) scene->ForgetPlayers();
}

}  // namespace Net::Server
