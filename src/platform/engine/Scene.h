#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Service.h"

namespace Host {

/// All objects that are live, and the life cycle of their components.
class Scene : public Service<Scene> {
 public:
  [[nodiscard]] std::vector<Ref<SceneObject>> Roots() const { return {roots_.begin(), roots_.end()}; }

  /// In the order of the hierarchy. `visit` must not change the hierarchy.
  void Walk(Search search, FunctionRef<void(SceneObject&)> visit) const;

  /// The first object of that name at any depth; "a/b" goes on to its child, active or not.
  [[nodiscard]] Ref<SceneObject> Find(std::string_view path, Search search = Search::ActiveOnly) const;

  template <class T>
  [[nodiscard]] std::vector<Ref<T>> FindAll(Search search = Search::ActiveOnly) const {
    std::vector<Ref<T>> found;
    for (const auto& root : roots_) {
      if (!root->IsActive() && search == Search::ActiveOnly) continue;
      const auto below = root->template GetAllInTree<T>(search);
      found.insert(found.end(), below.begin(), below.end());
    }
    return found;
  }

  template <class T>
  [[nodiscard]] Ref<T> FindFirst(Search search = Search::ActiveOnly) const {
    const auto all = FindAll<T>(search);
    return all.empty() ? nullptr : all.front();
  }

  /// What a back end has to draw: enabled, and on an active object.
  template <class T>
  [[nodiscard]] std::vector<Ref<T>> FindRunning() const {
    auto found = FindAll<T>();
    std::erase_if(found, [](const Ref<T>& component) { return !component->IsRunning(); });
    return found;
  }

  /// Puts a template itself, not a copy, into the scene or under `parent`, and wakes it.
  SceneObject& Adopt(std::shared_ptr<SceneObject> tree, SceneObject* parent = nullptr);

  /// At the end of the frame, destroys every object that is not kept across scenes and makes the children of the
  /// template `content` the new top-level objects. The task ends when they have woken.
  Task<> Replace(std::shared_ptr<SceneObject> content);

  /// `Replace` with the scene file at that index of `Application::scenes`. A bad file fails the task and leaves the
  /// scene as it is.
  Task<> Load(int buildIndex);

 private:
  friend class Component;
  friend class Engine;
  friend class SceneObject;

  struct Replacement {
    std::shared_ptr<SceneObject> content;
    TaskSource<> done;
  };

  static void Reconcile(const std::vector<Ref<Component>>& components);
  void StartNew();
  void RunFrame() { CallStarted(&Component::OnFrame); }
  void RunLateFrame() { CallStarted(&Component::OnLateFrame); }
  void CallStarted(Component::Callback callback);
  void EndFrame();
  void DestroyDoomed();
  void ReplaceNow(SceneObject& content);
  void RescueKept(SceneObject& object);
  void AnnounceQuit();
  void DestroyEverything();

  std::vector<std::shared_ptr<SceneObject>> roots_;
  std::vector<Ref<Component>> awake_;
  std::vector<Ref<SceneObject>> doomedObjects_;
  std::vector<Ref<Component>> doomedComponents_;
  std::vector<Replacement> replacements_;
};

/// Copies a template or a live object, with all below it, into the scene or under `parent`, keeping its local pose.
/// Components are copied by their described settings; a reference into the copied tree points into the copy.
SceneObject& Instantiate(SceneObject& source, SceneObject* parent = nullptr);

void Describe(Reflect::TypeBuilder<Scene>& type);

}  // namespace Host
