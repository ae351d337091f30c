#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/FunctionRef.h"
#include "platform/engine/Component.h"
#include "platform/math/Matrix4.h"

namespace Host {

/// Whether a search looks below objects that are switched off.
enum class Search { ActiveOnly, IncludeInactive };

/// Which position and rotation an object keeps when it gets another parent. Its local scale always stays.
enum class Keep { WorldPose, LocalPose };

/// A node of the hierarchy: a name, a pose relative to its parent, components and children. A tree that is not in the
/// scene is a template; its components sleep.
class SceneObject final : public Object {
 public:
  /// A new empty object in the scene, or under `parent` wherever that is.
  static SceneObject& Create(std::string name, SceneObject* parent = nullptr);

  /// The root of a new template, which lives as long as it is held.
  [[nodiscard]] static std::shared_ptr<SceneObject> CreateTemplate(std::string name);

  ~SceneObject() override;

  /// At the end of the frame, with all that is below it.
  void Destroy();

  /// Lets the object and all that is below it outlive scene loads.
  void KeepAcrossScenes() { kept_ = true; }

  [[nodiscard]] bool IsInScene() const;

  /// The object's own switch.
  [[nodiscard]] bool IsActive() const { return active_; }
  void SetActive(bool active);

  /// In the scene, with its own switch and those of all its ancestors on.
  [[nodiscard]] bool IsActiveInScene() const;

  void SetLayerOfTree(int newLayer);

  // The hierarchy.

  [[nodiscard]] SceneObject* Parent() const { return parent_; }

  /// Makes the object the last child of `parent`, or a top-level object for null.
  void SetParent(SceneObject* parent, Keep keep = Keep::WorldPose);

  [[nodiscard]] int ChildCount() const { return static_cast<int>(children_.size()); }
  [[nodiscard]] SceneObject& Child(int index) const;
  [[nodiscard]] std::vector<Ref<SceneObject>> Children() const;

  /// A child, active or not, or with "a/b" a child's child. Empty when there is none.
  [[nodiscard]] Ref<SceneObject> Find(std::string_view path) const;

  /// This object, then each child's tree. `visit` must not change the hierarchy.
  void Walk(Search search, FunctionRef<void(SceneObject&)> visit);

  // The pose. Those without "local" in their name are in world space.

  [[nodiscard]] Vector3 LocalPosition() const { return position_; }
  [[nodiscard]] Quaternion LocalRotation() const { return rotation_; }
  [[nodiscard]] Vector3 LocalScale() const { return scale_; }
  void SetLocalPosition(const Vector3& position) { position_ = position; }
  void SetLocalRotation(const Quaternion& rotation) { rotation_ = rotation; }
  void SetLocalScale(const Vector3& scale) { scale_ = scale; }

  [[nodiscard]] Vector3 Position() const;
  [[nodiscard]] Quaternion Rotation() const;
  void SetPosition(const Vector3& position);
  void SetRotation(const Quaternion& rotation);

  [[nodiscard]] Vector3 Forward() const { return Rotation() * kForward; }
  void LookAt(const Vector3& point);

  [[nodiscard]] Vector3 ToWorld(const Vector3& localPoint) const;

  /// Along an axis that is scaled to nothing, every point is at 0.
  [[nodiscard]] Vector3 ToLocal(const Vector3& worldPoint) const;
  [[nodiscard]] Matrix4 WorldMatrix() const;

  // Components. `T` may be a base class of the component.

  /// `configure` fills in the settings before the component wakes.
  template <std::derived_from<Component> T, std::invocable<T&> Configure>
  T& Add(Configure configure) {
    const auto component = std::make_shared<T>();
    configure(*component);
    Attach(component);
    return *component;
  }

  template <std::derived_from<Component> T>
  T& Add() {
    return Add<T>([](T&) {});
  }

  void Attach(std::shared_ptr<Component> component);

  [[nodiscard]] const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

  /// Empty when the object has none.
  template <class T>
  [[nodiscard]] Ref<T> Get() const {
    for (const auto& component : components_) {
      if (T* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
  }

  template <class T>
  T& GetOrAdd() {
    const Ref<T> found = Get<T>();
    return found ? *found : Add<T>();
  }

  /// On this object and below it, in the order of `Walk`.
  template <class T>
  [[nodiscard]] std::vector<Ref<T>> GetAllInTree(Search search = Search::ActiveOnly) {
    std::vector<Ref<T>> found;
    Walk(search, [&](SceneObject& object) {
      for (const auto& component : object.components_) {
        if (T* typed = dynamic_cast<T*>(component.get())) found.emplace_back(typed);
      }
    });
    return found;
  }

  template <class T>
  [[nodiscard]] Ref<T> GetInTree(Search search = Search::ActiveOnly) {
    const auto all = GetAllInTree<T>(search);
    return all.empty() ? nullptr : all.front();
  }

  /// On this object or the nearest ancestor that has one.
  template <class T>
  [[nodiscard]] Ref<T> GetInAncestors() const {
    const Ref<T> own = Get<T>();
    return own || parent_ == nullptr ? own : parent_->GetInAncestors<T>();
  }

  std::string name;

  /// 0 to 31; a camera draws the layers that its mask names.
  int layer = 0;

 private:
  friend class Scene;

  explicit SceneObject(std::string objectName) : name(std::move(objectName)) {}

  [[nodiscard]] const SceneObject& Root() const { return parent_ != nullptr ? parent_->Root() : *this; }
  [[nodiscard]] bool IsOrIsBelow(const SceneObject& ancestor) const;
  [[nodiscard]] Vector3 PositionInParent() const;
  [[nodiscard]] Vector3 Origin() const;
  void Link(std::shared_ptr<SceneObject> self, SceneObject* parent);
  std::shared_ptr<SceneObject> Unlink();
  void ReconcileTree();
  void DestroyNow();
  void Release();

  SceneObject* parent_ = nullptr;
  std::vector<std::shared_ptr<SceneObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  Vector3 position_;
  Quaternion rotation_;
  Vector3 scale_ = kOne;
  bool active_ = true;
  bool topLevel_ = false;
  bool kept_ = false;
};

void Describe(Reflect::TypeBuilder<SceneObject>& type);

}  // namespace Host
