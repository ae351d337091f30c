/*
 * Keeps object trees consistent while they are built, moved, switched and torn down. The owning
 * pointer to an object sits in its parent's `children_` or in the scene's `roots_`, while
 * `parent_` is a plain back pointer, so Link and Unlink change both sides together. A change of
 * switch or parent ends in ReconcileTree, which hands the components of the whole tree to the
 * scene. Destroy marks and queues; DestroyNow later retires the components, unlinks the object and
 * releases its tree.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/Scene.h"

namespace Host {

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
  return Scene::Current().Adopt(CreateTemplate(std::move(name)), parent);
}

std::shared_ptr<SceneObject> SceneObject::CreateTemplate(std::string name) {
  return std::shared_ptr<SceneObject>(new SceneObject(std::move(name)));
}

SceneObject::~SceneObject() { Release(); }

void SceneObject::Destroy() {
  if (IsDestroyed()) return;
  for (const auto& component : GetAllInTree<Component>(Search::IncludeInactive)) component->doomed_ = true;
  Scene::Current().doomedObjects_.emplace_back(this);
}

bool SceneObject::IsInScene() const { return Root().topLevel_; }

void SceneObject::SetActive(bool active) {
  if (std::exchange(active_, active) != active) ReconcileTree();
}

// The climb ends at the root, where `topLevel_` decides, so nothing in a template counts as active
// even with every switch on.
bool SceneObject::IsActiveInScene() const {
  return active_ && (parent_ != nullptr ? parent_->IsActiveInScene() : topLevel_);
}

void SceneObject::SetLayerOfTree(int newLayer) {
  Walk(Search::IncludeInactive, [&](SceneObject& object) { object.layer = newLayer; });
}

void SceneObject::SetParent(SceneObject* parent, Keep keep) {
  if (IsDestroyed() || (parent != nullptr && parent->IsDestroyed())) throw NullReferenceError();
  if (parent != nullptr && parent->IsOrIsBelow(*this)) throw ArgumentError("An object cannot hang below itself.");
  // A null parent stands for the scene's top level, so a template's root is refused here even when
  // `parent` is null.
  if (IsInScene() != (parent == nullptr || parent->IsInScene())) {
    throw InvalidOperationError("An object cannot move between a template and the scene; instantiate it.");
  }
  // Both world values are computed through `parent_`, so they must be read before the relinking
  // below.
  const Vector3 position = Position();
  const Quaternion rotation = Rotation();
  // The pointer that Unlink returns keeps the object alive while no list owns it. Linking to the
  // same parent again moves the object to the end of the list.
  Link(Unlink(), parent);
  if (keep == Keep::WorldPose) {
    SetPosition(position);
    SetRotation(rotation);
  }
  ReconcileTree();
}

SceneObject& SceneObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) throw ArgumentOutOfRangeError("index");
  return *children_[index];
}

std::vector<Ref<SceneObject>> SceneObject::Children() const { return {children_.begin(), children_.end()}; }

Ref<SceneObject> SceneObject::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  for (const auto& child : children_) {
    if (child->name != path.substr(0, slash)) continue;
    // Siblings may share a name. For "a/b", if the first "a" has no "b", the loop goes on to the
    // next "a".
    Ref<SceneObject> found = slash == path.npos ? Ref(child) : child->Find(path.substr(slash + 1));
    if (found) return found;
  }
  return nullptr;
}

void SceneObject::Walk(Search search, FunctionRef<void(SceneObject&)> visit) {
  visit(*this);
  for (const auto& child : children_) {
    if (child->active_ || search == Search::IncludeInactive) child->Walk(search, visit);
  }
}

void SceneObject::Attach(std::shared_ptr<Component> component) {
  if (IsDestroyed()) throw NullReferenceError();
  // Owner and list entry come before Wake, so code that runs in it can already find the component
  // on its object.
  component->owner_ = this;
  components_.push_back(component);
  component->Wake();
  component->Reconcile();
}

bool SceneObject::IsOrIsBelow(const SceneObject& ancestor) const {
  return this == &ancestor || (parent_ != nullptr && parent_->IsOrIsBelow(ancestor));
}

void SceneObject::Link(std::shared_ptr<SceneObject> self, SceneObject* parent) {
  parent_ = parent;
  topLevel_ = parent == nullptr;
  (topLevel_ ? Scene::Current().roots_ : parent->children_).push_back(std::move(self));
}

std::shared_ptr<SceneObject> SceneObject::Unlink() {
  auto self = std::static_pointer_cast<SceneObject>(shared_from_this());
  if (parent_ != nullptr) std::erase(parent_->children_, self);
  if (topLevel_) std::erase(Scene::Current().roots_, self);
  parent_ = nullptr;
  topLevel_ = false;
  return self;
}

void SceneObject::ReconcileTree() { Scene::Reconcile(GetAllInTree<Component>(Search::IncludeInactive)); }

void SceneObject::DestroyNow() {
  // A callback may add components to the dying tree, and those are owed their own callbacks.
  for (bool retiredAny = true; std::exchange(retiredAny, false);) {
    // Each round walks a fresh snapshot, so components added meanwhile cannot upset the loop; they
    // are met in the next round.
    for (const auto& component : GetAllInTree<Component>(Search::IncludeInactive)) {
      if (component->stage_ == Component::Stage::Retired) continue;
      component->Retire();
      retiredAny = true;
    }
  }
  Unlink()->Release();
}

// Clearing both lists makes a second call, such as the destructor's after DestroyNow, find no
// components or children to release.
void SceneObject::Release() {
  EndLife();
  parent_ = nullptr;
  for (const auto& component : components_) component->Release();
  for (const auto& child : children_) child->Release();
  components_.clear();
  children_.clear();
}

}  // namespace Host
