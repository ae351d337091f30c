#pragma once

#include "platform/engine/Scene.h"
#include "platform/reflect/List.h"

namespace Net::Component {

/// The base of a component of which the scene holds one. `T` is the derived class.
template <class T>
class SingleCase : public Host::Component {
 public:
  /// The stored instance while it lives, or else the scene's first, active or not. Nothing is created.
  [[nodiscard]] static Host::Ref<T> Instance() {
    if (!instance && Host::Scene::Exists())
      instance = Host::Scene::Current().FindFirst<T>(Host::Search::IncludeInactive);
    return instance;
  }
  static void SetInstance(Host::Ref<T> value) { instance = std::move(value); }

  [[nodiscard]] static Host::Ref<T> I() { return Instance(); }
  static void SetI(Host::Ref<T> value) { SetInstance(std::move(value)); }

  static Host::Ref<T> Show() {
    const Host::Ref<T> shown = I();
    shown->Owner().SetActive(true);
    return shown;
  }

  static void Hide() { I()->Owner().SetActive(false); }

 protected:
  static inline Host::Ref<T> instance;
};

/// A panel that lists copies of `item` under `root`.
template <class T, class ITEM>
class SingleCasePanel : public SingleCase<T> {
 public:
  Host::Ref<ITEM> item;
  Host::Ref<Host::SceneObject> root;
  List<Host::Ref<ITEM>> items;
};

}  // namespace Net::Component
