/*
 * Queues each injected event as a closure and runs the queue in order when BeginFrame is called,
 * so queries see a steady state between two frames. Presses, releases, typed text, samples, mouse
 * motion and scroll last for one frame; held keys, axis values and the mouse position carry over.
 */
#include "platform/engine/Input.h"

#include <utility>

namespace Host {

void Input::PressKey(Key key) {
  injected_.emplace_back([this, key] {
    SetHeld(key, true);
    // Runs for each press event, even when the key is already held, so a repeated Backspace
    // deletes again although WentDown does not report it.
    if (key == Key::Backspace) frame_.typed += '\b';
    if (key == Key::Enter) frame_.typed += '\n';
  });
}

void Input::ReleaseKey(Key key) {
  injected_.emplace_back([this, key] { SetHeld(key, false); });
}

void Input::TypeText(std::string utf8) {
  injected_.emplace_back([this, text = std::move(utf8)] { frame_.typed += text; });
}

void Input::MovePointer(const Vector2& position, int pointer) {
  Inject({PointerSample::Kind::Move, pointer, position});
}

void Input::PressPointer(const Vector2& position, int pointer, Key button) {
  Inject({PointerSample::Kind::Press, pointer, position, button});
}

void Input::ReleasePointer(const Vector2& position, int pointer, Key button) {
  Inject({PointerSample::Kind::Release, pointer, position, button});
}

void Input::Scroll(float notches) {
  injected_.emplace_back([this, notches] { frame_.scroll += notches; });
}

void Input::SetAxis(std::string name, float value) {
  injected_.emplace_back([this, name = std::move(name), value] { axes_[name] = value; });
}

float Input::Axis(std::string_view name) const {
  constexpr float kMouseScale = 0.1f;
  // An axis set to 0 falls through to the keys and the mouse.
  if (const auto set = axes_.find(name); set != axes_.end() && set->second != 0) return set->second;
  if (name == "Horizontal") return KeyAxis(Key::A, Key::Left, Key::D, Key::Right);
  if (name == "Vertical") return KeyAxis(Key::S, Key::Down, Key::W, Key::Up);
  if (name == "Mouse X") return frame_.mouseMotion.x * kMouseScale;
  if (name == "Mouse Y") return frame_.mouseMotion.y * kMouseScale;
  if (name == "Mouse ScrollWheel") return frame_.scroll * kMouseScale;
  return 0;
}

void Input::BeginFrame() {
  frame_ = {};
  // The queue is emptied before its events run, so anything injected by one of them waits for the
  // next frame.
  for (const auto& apply : std::exchange(injected_, {})) apply();
}

void Input::SetHeld(Key key, bool held) {
  // Only a real change counts. A press and release within one frame leave the key not held, yet
  // both WentDown and WentUp are true.
  if (held && held_.insert(key).second) frame_.pressed.insert(key);
  if (!held && held_.erase(key) > 0) frame_.released.insert(key);
}

void Input::Inject(const PointerSample& sample) {
  injected_.emplace_back([this, sample] {
    frame_.samples.push_back(sample);
    if (sample.pointer != kMouse) return;
    // The first sample has no earlier position and adds no motion. After that, x going 10, 14, 16
    // in one frame adds 4 + 2 = 6.
    frame_.mouseMotion += sample.position - mousePosition_.value_or(sample.position);
    mousePosition_ = sample.position;
    if (sample.kind != PointerSample::Kind::Move) SetHeld(sample.button, sample.kind == PointerSample::Kind::Press);
  });
}

float Input::KeyAxis(Key less, Key lessArrow, Key more, Key moreArrow) const {
  return (IsHeld(more) || IsHeld(moreArrow) ? 1.0f : 0.0f) - (IsHeld(less) || IsHeld(lessArrow) ? 1.0f : 0.0f);
}

}  // namespace Host
