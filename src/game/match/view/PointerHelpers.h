#pragma once

// Components that hand the pointer events on their object to callbacks, which the script assigns.

#include <functional>
#include <optional>

#include "platform/engine/Pointer.h"
#include "platform/engine/SceneObject.h"

using PointerCallback = std::function<void(Host::PointerEvent)>;

/// A helper takes the events for which it has a callback field, assigned or not.
class PointerHelper : public Host::Component, public Host::PointerListener {
 public:
  [[nodiscard]] bool ListensTo(Host::PointerAction action) const final { return CallbackFor(action) != nullptr; }
  void HandlePointer(const Host::PointerEvent& event) override;

  /// Calls `callback` if it is set. It gets a copy, since it may assign another while it runs.
  static void ExcuteEvent(PointerCallback callback, const Host::PointerEvent& eventData);

 protected:
  [[nodiscard]] virtual const PointerCallback* CallbackFor(Host::PointerAction action) const = 0;
  void OnDestroy() override;
};

template <class Base>
class WithPressCallbacks : public Base {
 public:
  PointerCallback OnDown;
  PointerCallback OnUp;

 protected:
  [[nodiscard]] const PointerCallback* CallbackFor(Host::PointerAction action) const override {
    if (action == Host::PointerAction::Down) return &OnDown;
    return action == Host::PointerAction::Up ? &OnUp : Base::CallbackFor(action);
  }
};

template <class Base>
class WithHoverCallbacks : public Base {
 public:
  PointerCallback OnEnter;
  PointerCallback OnExit;

 protected:
  [[nodiscard]] const PointerCallback* CallbackFor(Host::PointerAction action) const override {
    if (action == Host::PointerAction::Enter) return &OnEnter;
    return action == Host::PointerAction::Exit ? &OnExit : Base::CallbackFor(action);
  }
};

class ClickHelper : public PointerHelper {
 public:
  PointerCallback OnClick;

 protected:
  [[nodiscard]] const PointerCallback* CallbackFor(Host::PointerAction action) const override {
    return action == Host::PointerAction::Click ? &OnClick : nullptr;
  }
};

class OnPointerClick : public ClickHelper {};

/// Ignores presses and releases in a frame in which the right mouse button made one.
class OnPointerDown : public WithPressCallbacks<OnPointerClick> {
 public:
  void HandlePointer(const Host::PointerEvent& event) override;
};

class OnPointerEnter : public WithHoverCallbacks<OnPointerClick> {};

class DragHelper : public PointerHelper {
 public:
  PointerCallback BeginDrag;
  PointerCallback OnDrag;
  PointerCallback EndDrag;

 protected:
  [[nodiscard]] const PointerCallback* CallbackFor(Host::PointerAction action) const override;
};

class OnMouseDrag : public DragHelper {};

/// Keeps track of where a drag is, in place of calling `OnDrag`.
class OnMouseDragMove : public DragHelper {
 public:
  void HandlePointer(const Host::PointerEvent& event) override;

  /// In the space of the object's parent; empty before the first drag.
  [[nodiscard]] std::optional<Host::Vector2> DragPoint() const { return dragPoint_; }

 private:
  std::optional<Host::Vector2> dragPoint_;
};

void Describe(Reflect::TypeBuilder<OnPointerClick>& type);
void Describe(Reflect::TypeBuilder<OnPointerDown>& type);
void Describe(Reflect::TypeBuilder<OnPointerEnter>& type);
void Describe(Reflect::TypeBuilder<OnMouseDrag>& type);
void Describe(Reflect::TypeBuilder<OnMouseDragMove>& type);
