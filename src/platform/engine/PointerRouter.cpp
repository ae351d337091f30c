/*
 * Keeps a record for each pointer of what it hovers over and which buttons it holds, and sends
 * events from the changes. A sample updates the position, then hovering, then drags, and last the
 * press or release, so a press finds its target among the objects that are under the pointer now.
 * Press and drag targets are fixed when the button goes down and stay in the record until it comes
 * up.
 */
#include "platform/engine/PointerRouter.h"

#include <algorithm>

#include "platform/engine/Canvas.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace Host {
namespace {

using enum PointerAction;
using Objects = std::vector<Ref<SceneObject>>;

// Looks the listeners up afresh for each event, so a component that has stopped running or
// listening since the press gets nothing. An empty or destroyed target gives an empty list.
std::vector<PointerListener*> ListenersOf(const Ref<SceneObject>& object, PointerAction action) {
  std::vector<PointerListener*> listeners;
  if (!object) return listeners;
  for (const auto& component : object->Components()) {
    auto* listener = dynamic_cast<PointerListener*>(component.get());
    if (listener != nullptr && component->IsRunning() && listener->ListensTo(action)) listeners.push_back(listener);
  }
  return listeners;
}

// The first match wins, so `objects` must run from the innermost object outwards, as
// `ObjectsUnder` builds it.
Ref<SceneObject> NearestListener(const Objects& objects, std::initializer_list<PointerAction> actions) {
  for (const auto& object : objects) {
    if (std::ranges::any_of(actions, [&](auto action) { return !ListenersOf(object, action).empty(); })) return object;
  }
  return nullptr;
}

Ref<SceneObject> PressTarget(const Objects& objects) { return NearestListener(objects, {Down, Up, Click}); }

Objects ObjectsUnder(const Vector2& screenPoint) {
  Objects objects;
  if (const Ref<Graphic> graphic = Canvas::Pick(screenPoint)) {
    for (SceneObject* object = &graphic->Owner(); object != nullptr; object = object->Parent()) {
      objects.emplace_back(object);
    }
  }
  return objects;
}

}  // namespace

void PointerRouter::Route(const std::vector<PointerSample>& samples) {
  for (const auto& canvas : Scene::Current().FindRunning<Canvas>()) canvas->FitToScreen();
  for (const PointerSample& sample : samples) Apply(sample);
  if (!samples.empty()) return;
  // What lies under a resting pointer can change too.
  for (auto& [id, pointer] : pointers_) {
    // No movement has come in, so `Enter` and `Exit` must not repeat the last sample's delta.
    pointer.delta = {};
    Hover(pointer, ObjectsUnder(pointer.position));
  }
}

void PointerRouter::Apply(const PointerSample& sample) {
  // A new pointer starts at the sample's own position, so its first delta is zero and it cannot
  // drag yet.
  Pointer& pointer = pointers_.try_emplace(sample.pointer, Pointer{sample.pointer, sample.position}).first->second;
  pointer.delta = sample.position - std::exchange(pointer.position, sample.position);
  Hover(pointer, ObjectsUnder(pointer.position));
  if (pointer.delta != Vector2{}) Drag(pointer);
  if (sample.kind == PointerSample::Kind::Press) BeginPress(pointer, sample.button);
  if (sample.kind == PointerSample::Kind::Release) EndPress(pointer, sample.button, /*mayClick=*/true);
  // Pointers other than the mouse last only while something is pressed. The empty list sends
  // `Exit` to all that they hovered over before they are forgotten.
  if (pointer.id != kMouse && pointer.presses.empty()) {
    Hover(pointer, {});
    pointers_.erase(sample.pointer);
  }
}

void PointerRouter::BeginPress(Pointer& pointer, Key button) {
  EndPress(pointer, button, /*mayClick=*/false);  // Its release was lost.
  focus_ = PressTarget(pointer.hovered);
  pointer.presses[button] = {pointer.position, focus_, NearestListener(pointer.hovered, {PointerAction::Drag})};
  Send(focus_, Down, pointer, button);
}

void PointerRouter::EndPress(Pointer& pointer, Key button, bool mayClick) {
  const auto found = pointer.presses.find(button);
  if (found == pointer.presses.end()) return;
  const Press& press = found->second;
  // Dragging the pressed object itself still allows a click; dragging another, such as a list
  // around a button, does not.
  const bool draggedAnother = press.dragging && press.dragged != press.pressed;
  // Decided before `Up` is sent, so that its handlers cannot change the outcome.
  const bool clicks = mayClick && !draggedAnother && PressTarget(pointer.hovered) == press.pressed;
  Send(press.pressed, Up, pointer, button);
  if (clicks) Send(press.pressed, Click, pointer, button);
  if (press.dragging) Send(press.dragged, EndDrag, pointer, button);
  // Erased last, because `press` refers into this entry and `Send` takes the press position from
  // it.
  pointer.presses.erase(found);
}

void PointerRouter::Drag(Pointer& pointer) {
  for (auto& [button, press] : pointer.presses) {
    // The threshold counts only until the drag begins: 3 pixels from the press send nothing, 5
    // send `BeginDrag` and `Drag`, and coming back closer goes on dragging.
    if (!press.dragged || (!press.dragging && Distance(pointer.position, press.position) < kDragThresholdPixels)) {
      continue;
    }
    if (!std::exchange(press.dragging, true)) Send(press.dragged, BeginDrag, pointer, button);
    Send(press.dragged, PointerAction::Drag, pointer, button);
  }
}

// Sends only the difference: moving between two buttons of one panel exits the first and enters
// the second, while the panel hears nothing. The old list is replaced after both passes, as each
// compares against it.
void PointerRouter::Hover(Pointer& pointer, Objects hovered) {
  const auto sendToRest = [&](const Objects& objects, const Objects& except, PointerAction action) {
    for (const auto& object : objects) {
      if (std::ranges::find(except, object) == except.end()) Send(object, action, pointer);
    }
  };
  sendToRest(pointer.hovered, hovered, Exit);
  sendToRest(hovered, pointer.hovered, Enter);
  pointer.hovered = std::move(hovered);
}

void PointerRouter::Send(const Ref<SceneObject>& target, PointerAction action, const Pointer& pointer, Key button) {
  const auto press = pointer.presses.find(button);
  // Without a press of that button, as when merely hovering, the press position is the current
  // one.
  const Vector2 pressPosition = press != pointer.presses.end() ? press->second.position : pointer.position;
  const PointerEvent event{action, pointer.id, button, pointer.position, pointer.delta, pressPosition};
  for (PointerListener* listener : ListenersOf(target, action)) Log::Guard([&] { listener->HandlePointer(event); });
}

}  // namespace Host
