#pragma once

#include <concepts>
#include <functional>

#include "net/server/NetScene.h"
#include "net/server/ServerCore.h"

namespace Net::Server {

/// A server's scene operations, for any thread. One that names a scene which is not there, or a new one whose name is
/// empty or taken, returns null or false and changes nothing.
template <std::derived_from<NetPlayer> Player, std::derived_from<NetScene<Player>> Scene>
class INetworkSceneHandle : public virtual ServerCore {
 public:
  using ScenePtr = std::shared_ptr<Scene>;

  /// Given the scene that the player has left, or that is being removed.
  using ExitCall = std::function<void(Scene&)>;

  /// The named scenes: those that are ticked, and that receive their players' operations.
  TypedMap<std::string, Scene, SceneCore> Scenes{NamedScenes()};

  [[nodiscard]] std::vector<ScenePtr> GetScenes() const { return Scenes.Values(); }
  [[nodiscard]] bool IsHasScene(const std::string& sceneID) const { return Scenes.ContainsKey(sceneID); }

  /// Where players wait after their login. These are not among `Scenes`.
  [[nodiscard]] std::vector<ScenePtr> MainSceness() const { return Downcast<Scene>(GetDirectory().MainScenes()); }

  /// The first main scene with room, which may be a new one.
  ScenePtr GetMainScens() {
    return std::static_pointer_cast<Scene>(
        GetDirectory().MainSceneWithRoom(MainSceneName, [&] { return MakeScene(); }));
  }

  template <std::derived_from<Scene> T = Scene>
  std::shared_ptr<T> CreateScene(const std::string& sceneID) {
    return CreateScene(sceneID, std::make_shared<T>());
  }

  template <std::derived_from<Scene> T>
  std::shared_ptr<T> CreateScene(const std::string& sceneID, std::shared_ptr<T> scene) {
    const auto serialize = [this](const Share::OperationList& list) { return OnSerializeOpt(list); };
    return GetDirectory().Add(sceneID, scene, serialize) ? scene : nullptr;
  }

  /// These three also move `player` into the new scene.
  template <std::derived_from<Scene> T = Scene>
  std::shared_ptr<T> CreateScene(Player& player, const std::string& sceneID) {
    return CreateScene(player, sceneID, std::make_shared<T>());
  }

  template <std::derived_from<Scene> T>
  std::shared_ptr<T> CreateScene(Player& player, std::shared_ptr<T> scene, const ExitCall& exitCurrentSceneCall = {}) {
    return scene ? CreateScene(player, std::string(scene->Name), scene, exitCurrentSceneCall) : nullptr;
  }

  template <std::derived_from<Scene> T>
  std::shared_ptr<T> CreateScene(Player& player, const std::string& sceneID, std::shared_ptr<T> scene,
                                 const ExitCall& exitCurrentSceneCall = {}) {
    if (!CreateScene(sceneID, scene)) return nullptr;
    Move(player, *scene, exitCurrentSceneCall);
    return scene;
  }

  /// Takes the player out of its named scene, if it is in one, and into this one. A main scene keeps it as a member.
  ScenePtr SwitchScene(Player& player, const std::string& sceneID, const ExitCall& exitCurrentSceneCall = {}) {
    ScenePtr scene = Scenes.Find(sceneID);
    if (scene) Move(player, *scene, exitCurrentSceneCall);
    return scene;
  }
  ScenePtr JoinScene(Player& player, const std::string& sceneID, const ExitCall& exitCurrentSceneCall = {}) {
    return SwitchScene(player, sceneID, exitCurrentSceneCall);
  }
  ScenePtr EnterScene(Player& player, const std::string& sceneID, const ExitCall& exitCurrentSceneCall = {}) {
    return SwitchScene(player, sceneID, exitCurrentSceneCall);
  }

  /// Takes the player out of its named scene, and with `isEntMain` into a main scene.
  bool RemoveScenePlayer(Player& player, bool isEntMain = true, const ExitCall& exitCurrentSceneCall = {}) {
    if (!Leave(player, exitCurrentSceneCall)) return false;
    if (isEntMain) GetMainScens()->AddPlayer(player);
    return true;
  }
  void ExitScene(Player& player, bool isEntMain = true, const ExitCall& exitCurrentSceneCall = {}) {
    RemoveScenePlayer(player, isEntMain, exitCurrentSceneCall);
  }

  /// The scene's players go to one main scene, or are left in none.
  bool RemoveScene(const std::string& sceneID, bool addToMainScene = true, const ExitCall& exitCurrentSceneCall = {}) {
    const ScenePtr scene = Scenes.TryRemove(sceneID);
    if (!scene) return false;
    if (exitCurrentSceneCall) exitCurrentSceneCall(*scene);
    if (addToMainScene) {
      GetMainScens()->AddPlayerRange(scene->Players());
    } else {
      SceneDirectory::Disband(*scene);
    }
    scene->OnRemove();
    return true;
  }

 private:
  [[nodiscard]] SharedMap<std::string, SceneCore>& NamedScenes() { return GetDirectory().scenes; }
  [[nodiscard]] std::shared_ptr<SceneCore> MakeScene() final { return std::make_shared<Scene>(); }

  bool Leave(Player& player, const ExitCall& exitCall) {
    const auto left = GetDirectory().Leave(player);
    if (left && exitCall) exitCall(static_cast<Scene&>(*left));
    return left != nullptr;
  }

  void Move(Player& player, Scene& scene, const ExitCall& exitCall) {
    Leave(player, exitCall);
    scene.AddPlayer(player);
  }
};

}  // namespace Net::Server
