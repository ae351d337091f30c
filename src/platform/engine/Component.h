#pragma once

#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/reflect/Describe.h"

namespace Host {

class SceneObject;

/// Behaviour or data on a scene object. Everything here belongs to the main thread. An error in a callback is logged
/// and the frame goes on.
class Component : public Object, public TaskOwner {
 public:
  /// Throws `NullReferenceError` in a constructor and once the component is destroyed.
  [[nodiscard]] SceneObject& Owner() const;

  [[nodiscard]] bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  /// Enabled and on an active object: between `OnEnable` and `OnDisable`.
  [[nodiscard]] bool IsRunning() const { return running_; }

  /// At the end of the frame. Until then the component gets no more frame callbacks.
  void Destroy();

  /// Runs the first step inside the call. The routine ends with the component at the latest.
  Task<> StartRoutine(Routine routine);
  void StopRoutines() { routines_.StopAll(); }

 protected:
  Component() = default;

  /// Once, when the object is first active in the scene, with the settings in place. Of objects that become active
  /// together, all components wake, in the order of the hierarchy, before any is enabled.
  virtual void OnWake() {}
  virtual void OnEnable() {}

  /// Once, before the first `OnFrame`.
  virtual void OnStart() {}

  /// In the order of waking; every `OnLateFrame` comes after every `OnFrame`.
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}

  virtual void OnDisable() {}

  /// Only for a component that woke. Its owner, and whatever is destroyed with it, can still be used.
  virtual void OnDestroy() {}

  /// The application ends; everything is destroyed afterwards.
  virtual void OnQuit() {}

 private:
  friend class Scene;
  friend class SceneObject;

  enum class Stage { Asleep, Waking, Awake, Started, Retired };
  using Callback = void (Component::*)();

  [[nodiscard]] bool HasWoken() const { return stage_ == Stage::Awake || stage_ == Stage::Started; }
  [[nodiscard]] bool IsDue() const { return running_ && !doomed_; }
  void Call(Callback callback);
  void Wake();
  void StartIfNew();
  void Reconcile();
  void Retire();
  void Release();

  SceneObject* owner_ = nullptr;
  TaskGroup routines_;
  Stage stage_ = Stage::Asleep;
  bool enabled_ = true;
  bool running_ = false;
  bool doomed_ = false;
};

void Describe(Reflect::TypeBuilder<Component>& type);

}  // namespace Host
