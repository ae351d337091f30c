#pragma once

#include "platform/engine/Scene.h"

/// The object that all `TSingleBehaviour` components share: the scene's one of that name, or a new one that outlives
/// scene loads.
[[nodiscard]] Host::SceneObject& SingleBehaviourObject();

/// The base of a component that exists once, from its first use. `T` is the derived class.
template <class T>
class TSingleBehaviour : public Host::Component {
 public:
  [[nodiscard]] static Host::Ref<T> Instance() {
    if (!mInstance) mInstance = SingleBehaviourObject().GetOrAdd<T>();
    return mInstance;
  }

  virtual void Clear() = 0;

 protected:
  void OnQuit() override {
    for (const auto& component : Owner().template GetAllInTree<Host::Component>()) component->Destroy();
  }
  void OnDestroy() override { mInstance = nullptr; }

  static inline Host::Ref<T> mInstance;
};
