/*
 * Sends a pointer event to the callback field that CallbackFor names for its action, and drops it
 * when there is no field or the field is empty. Subclasses step in by overriding HandlePointer and
 * calling the base version for what they let through.
 */
#include "game/match/view/PointerHelpers.h"

#include "platform/engine/Canvas.h"

using Host::PointerAction;
using Host::PointerEvent;

void PointerHelper::HandlePointer(const PointerEvent& event) {
  if (const PointerCallback* callback = CallbackFor(event.action)) ExcuteEvent(*callback, event);
}

void PointerHelper::ExcuteEvent(PointerCallback callback, const PointerEvent& eventData) {
  if (callback) callback(eventData);
}

// A script's function may refer back to this component, in a circle that its collector cannot see.
void PointerHelper::OnDestroy() {
  using enum PointerAction;
  for (const PointerAction action : {Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag}) {
    // CallbackFor is const and so returns a pointer to const; the fields themselves are not const,
    // which makes the cast legal.
    if (const PointerCallback* callback = CallbackFor(action)) *const_cast<PointerCallback*>(callback) = nullptr;
  }
}

void OnPointerDown::HandlePointer(const PointerEvent& event) {
  const Host::Input& input = Host::Input::Current();
  if (event.action == PointerAction::Down && input.WentDown(Host::Key::MouseRight)) return;
  if (event.action == PointerAction::Up && input.WentUp(Host::Key::MouseRight)) return;
  PointerHelper::HandlePointer(event);
}

const PointerCallback* DragHelper::CallbackFor(PointerAction action) const {
  switch (action) {
    case PointerAction::BeginDrag:
      return &BeginDrag;
    case PointerAction::Drag:
      return &OnDrag;
    case PointerAction::EndDrag:
      return &EndDrag;
    default:
      return nullptr;
  }
}

void OnMouseDragMove::HandlePointer(const PointerEvent& event) {
  if (event.action != PointerAction::Drag) {
    PointerHelper::HandlePointer(event);
  } else if (const Host::SceneObject* parent = Owner().Parent()) {
    // Without a parent there is no space to convert into, and the last point stays as it was.
    dragPoint_ = Host::Canvas::ScreenToLocal(*parent, event.position);
  }
}
