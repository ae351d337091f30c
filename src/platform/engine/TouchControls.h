#pragma once

#include <optional>

#include "platform/base/Event.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/SceneObject.h"

namespace Host {

/// A control that is held rather than clicked. It follows the first pointer that presses it and ignores others, so
/// that each thumb can work one.
class TouchButton : public Component, public PointerListener {
 public:
  [[nodiscard]] bool IsPressed() const { return pointer_.has_value(); }

  [[nodiscard]] bool ListensTo(PointerAction action) const override;
  void HandlePointer(const PointerEvent& event) final;

  /// Raised after the control has taken the event in. A control that is disabled lets go without `Released`.
  Event<> Pressed;
  Event<> Dragged;
  Event<> Released;

 protected:
  virtual void Follow(const PointerEvent&) {}
  virtual void LetGo() { pointer_.reset(); }
  void OnDisable() override { LetGo(); }

 private:
  std::optional<int> pointer_;
};

/// A surface to swipe on.
class TouchArea : public TouchButton {
 public:
  /// In pixels, from where it was pressed; zero while it is not.
  [[nodiscard]] Vector2 Swipe() const { return swipe_; }

 protected:
  void Follow(const PointerEvent& event) override { swipe_ = event.position - event.pressPosition; }
  void LetGo() override;

 private:
  Vector2 swipe_;
};

/// Its rim is the largest circle in its object's `UiRect`.
class AnalogStick : public TouchButton {
 public:
  /// From the centre towards the pointer: 1 long at the rim and beyond, and zero while the stick is not pressed.
  [[nodiscard]] Vector2 Direction() const { return direction_; }

  /// `Direction` laid on the ground, with up as forward.
  [[nodiscard]] Vector3 GroundDirection() const { return {direction_.x, 0, direction_.y}; }

  /// A child, anchored at the centre, that the stick moves.
  Ref<SceneObject> knob;

  /// A direction shorter than this counts as zero.
  float deadZone = 0;

 protected:
  void Follow(const PointerEvent& event) override;
  void LetGo() override;

 private:
  Vector2 direction_;
};

void Describe(Reflect::TypeBuilder<TouchButton>& type);
void Describe(Reflect::TypeBuilder<TouchArea>& type);
void Describe(Reflect::TypeBuilder<AnalogStick>& type);

}  // namespace Host
