/*
 * Runs the scene's life cycle from lists that are worked off at set moments. Destroying objects
 * and replacing the scene are only queued during a frame; `EndFrame` carries them out, so that
 * callbacks do not lose objects in the middle of it. Components that are awake stay in `awake_`,
 * which the frame's calls go through and which is cleared of destroyed ones after each round of
 * destruction.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Application.h"
#include "platform/engine/Assets.h"
#include "platform/engine/TreeCopy.h"

namespace Host {

void Scene::Walk(Search search, FunctionRef<void(SceneObject&)> visit) const {
  for (const auto& root : roots_) {
    if (root->IsActive() || search == Search::IncludeInactive) root->Walk(search, visit);
  }
}

Ref<SceneObject> Scene::Find(std::string_view path, Search search) const {
  const std::size_t slash = path.find('/');
  Ref<SceneObject> found;
  Walk(search, [&](SceneObject& object) {
    // The walk cannot be stopped early, so later visits return at once. For "a/b/c" an object "a"
    // is asked for "b/c"; if it has none, the search goes on to the next "a".
    if (found || object.name != path.substr(0, slash)) return;
    found = slash == path.npos ? Ref<SceneObject>(object) : object.Find(path.substr(slash + 1));
  });
  return found;
}

SceneObject& Scene::Adopt(std::shared_ptr<SceneObject> tree, SceneObject* parent) {
  if (!tree || tree->IsDestroyed() || (parent != nullptr && parent->IsDestroyed())) throw NullReferenceError();
  tree->Link(tree->Unlink(), parent);
  tree->ReconcileTree();
  return *tree;
}

Task<> Scene::Replace(std::shared_ptr<SceneObject> content) {
  if (!content) throw ArgumentNullError("content");
  // Only queued here; the queue keeps the content alive until `EndFrame` takes it.
  return replacements_.emplace_back(Replacement{std::move(content)}).done.GetTask();
}

Task<> Scene::Load(int buildIndex) {
  const auto& scenes = Application::Current().scenes;
  if (buildIndex < 0 || buildIndex >= std::ssize(scenes)) {
    throw ArgumentOutOfRangeError("buildIndex", "There is no scene with the index " + std::to_string(buildIndex) + ".");
  }
  co_await Replace(Assets::Current().ReadScene(scenes[buildIndex]));
}

void Scene::Reconcile(const std::vector<Ref<Component>>& components) {
  // All wake before the first is reconciled, so none is reconciled while another of the group has
  // yet to wake.
  for (const auto& component : components) component->Wake();
  for (const auto& component : components) component->Reconcile();
}

// Callbacks add to `awake_`, so the loops over it go by index.

void Scene::StartNew() {
  for (std::size_t index = 0; index < awake_.size(); ++index) awake_[index]->StartIfNew();
}

void Scene::CallStarted(Component::Callback callback) {
  for (std::size_t index = 0; index < awake_.size(); ++index) {
    // Refers to the component and not to its handle, so it stays good when a callback makes
    // `awake_` grow.
    Component& component = *awake_[index];
    if (component.IsDue() && component.stage_ == Component::Stage::Started) component.Call(callback);
  }
}

void Scene::AnnounceQuit() {
  for (std::size_t index = 0; index < awake_.size(); ++index) awake_[index]->Call(&Component::OnQuit);
}

void Scene::EndFrame() {
  DestroyDoomed();
  // The queue is taken out first, so a replacement asked for from here on waits for the next
  // frame's end.
  for (const Replacement& replacement : std::exchange(replacements_, {})) {
    ReplaceNow(*replacement.content);
    replacement.done.Complete();
    DestroyDoomed();
  }
}

void Scene::DestroyDoomed() {
  // Callbacks can doom more while these go, so it repeats until both lists stay empty.
  while (!doomedComponents_.empty() || !doomedObjects_.empty()) {
    for (const auto& doomed : std::exchange(doomedComponents_, {})) {
      // Holds the memory until after `Release`, as the owner's pointer is erased before that. A
      // component that is already destroyed gives null.
      const auto component = doomed.Lock();
      if (!component) continue;
      component->Retire();
      std::erase(component->Owner().components_, component);
      component->Release();
    }
    for (const auto& object : std::exchange(doomedObjects_, {})) {
      if (object) object->DestroyNow();
    }
  }
  std::erase(awake_, nullptr);
}

void Scene::ReplaceNow(SceneObject& content) {
  // Must come before the destruction, which would take kept objects along with their ancestors.
  // `Roots` returns a copy, so the loops may change `roots_`.
  for (const auto& root : Roots()) RescueKept(*root);
  for (const auto& root : Roots()) {
    if (!root->kept_) root->Destroy();
  }
  DestroyDoomed();
  // Collected while the children still hang below `content`, which itself stays out of the scene.
  const auto components = content.GetAllInTree<Component>(Search::IncludeInactive);
  for (const auto& child : content.Children()) child->Link(child->Unlink(), nullptr);
  Reconcile(components);
}

/// Moves kept objects out from under those that are about to go.
void Scene::RescueKept(SceneObject& object) {
  // The search ends at a kept object, since whatever is below moves along with it.
  if (!object.kept_) {
    for (const auto& child : object.Children()) RescueKept(*child);
  } else if (object.Parent() != nullptr) {
    object.SetParent(nullptr);
  }
}

void Scene::DestroyEverything() {
  replacements_.clear();
  // Kept objects go too, and the loop also catches top-level objects that callbacks add meanwhile.
  while (!roots_.empty()) {
    for (const auto& root : Roots()) root->Destroy();
    DestroyDoomed();
  }
}

SceneObject& Instantiate(SceneObject& source, SceneObject* parent) {
  return Scene::Current().Adopt(CopyTree(source), parent);
}

}  // namespace Host
