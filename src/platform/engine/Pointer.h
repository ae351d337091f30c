#pragma once

#include "platform/engine/Input.h"

namespace Host {

enum class PointerAction { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag };

/// Positions are pixels from the screen's lower left corner.
struct PointerEvent {
  PointerAction action = PointerAction::Click;
  int pointer = kMouse;
  Key button = Key::MouseLeft;
  Vector2 position;

  /// Since the pointer's last sample.
  Vector2 delta;
  Vector2 pressPosition;
};

/// A second base for a component that takes pointer events, which it gets while it is running.
///
/// `Enter` and `Exit` reach the object of the graphic under the pointer and all its ancestors. A press belongs to the
/// nearest of those that listens to `Down`, `Up` or `Click`, and a drag to the nearest that listens to `Drag`, wherever
/// the pointer goes afterwards. `Click` follows `Up` if the pointer is still over that object and no other was dragged.
class PointerListener {
 public:
  [[nodiscard]] virtual bool ListensTo(PointerAction action) const = 0;
  virtual void HandlePointer(const PointerEvent& event) = 0;

 protected:
  virtual ~PointerListener() = default;
};

void Describe(Reflect::TypeBuilder<PointerEvent>& type);

}  // namespace Host
