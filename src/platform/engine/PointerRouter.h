#pragma once

#include <map>
#include <vector>

#include "platform/engine/Pointer.h"
#include "platform/engine/SceneObject.h"

namespace Host {

/// Turns the frame's pointer samples into the events of `PointerListener`.
class PointerRouter : public Service<PointerRouter> {
 public:
  static constexpr float kDragThresholdPixels = 4;

  /// The object that took the latest press: typing belongs to it.
  [[nodiscard]] Ref<SceneObject> Focus() const { return focus_; }

  void Route(const std::vector<PointerSample>& samples);

 private:
  struct Press {
    Vector2 position;
    Ref<SceneObject> pressed;
    Ref<SceneObject> dragged;
    bool dragging = false;
  };

  struct Pointer {
    int id = kMouse;
    Vector2 position;
    Vector2 delta;

    /// The object under the pointer, then its ancestors.
    std::vector<Ref<SceneObject>> hovered;
    std::map<Key, Press> presses;
  };

  void Apply(const PointerSample& sample);
  void BeginPress(Pointer& pointer, Key button);
  static void EndPress(Pointer& pointer, Key button, bool mayClick);
  static void Drag(Pointer& pointer);
  static void Hover(Pointer& pointer, std::vector<Ref<SceneObject>> hovered);
  static void Send(const Ref<SceneObject>& target, PointerAction action, const Pointer& pointer,
                   Key button = Key::MouseLeft);

  std::map<int, Pointer> pointers_;
  Ref<SceneObject> focus_;
};

}  // namespace Host
