/*
 * Turns pointer events into held controls. `HandlePointer` decides which pointer holds the
 * control, then calls the virtual `Follow` or `LetGo` before it raises the event, so listeners see
 * the new state.
 */
#include "platform/engine/TouchControls.h"

#include <algorithm>

#include "platform/engine/Canvas.h"
#include "platform/engine/UiRect.h"

namespace Host {

bool TouchButton::ListensTo(PointerAction action) const {
  return action == PointerAction::Down || action == PointerAction::Drag || action == PointerAction::Up;
}

void TouchButton::HandlePointer(const PointerEvent& event) {
  const bool isDown = event.action == PointerAction::Down;
  // A press counts only while no pointer holds the control; a drag or release must come from the
  // one that does.
  if (event.button != Key::MouseLeft || (isDown ? IsPressed() : pointer_ != event.pointer)) return;
  if (event.action == PointerAction::Up) {
    LetGo();
    return Released();
  }
  pointer_ = event.pointer;
  Follow(event);
  (isDown ? Pressed : Dragged)();
}

void TouchArea::LetGo() {
  TouchButton::LetGo();
  swipe_ = {};
}

void AnalogStick::Follow(const PointerEvent& event) {
  const Rect bounds = Owner().GetOrAdd<UiRect>().Bounds();
  const float radius = std::min(bounds.width, bounds.height) / 2;
  const auto point = Canvas::ScreenToLocal(Owner(), event.position);
  if (!point || radius <= 0) return;
  const Vector2 offset = ClampLength(*point - bounds.Center(), radius);
  // With a radius of 50 and a `deadZone` of 0.2, an offset of 8 gives zero and one of 25 a length
  // of 0.5. The knob moves in both cases.
  direction_ = Length(offset) >= deadZone * radius ? offset / radius : Vector2{};
  if (knob) knob->SetLocalPosition({offset.x, offset.y, 0});
}

void AnalogStick::LetGo() {
  TouchButton::LetGo();
  direction_ = {};
  if (knob) knob->SetLocalPosition({});
}

}  // namespace Host
