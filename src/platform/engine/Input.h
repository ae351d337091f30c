#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Service.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace Host {

/// A key that types a character has the code of that character, in lower case.
enum class Key : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Enter = 13,
  Escape = 27,
  Space = 32,
  // clang-format off
  A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  // clang-format on
  Up = 256,
  Down,
  Left,
  Right,
  MouseLeft = 323,
  MouseRight,
  MouseMiddle,
};

/// The pointer id of the mouse; fingers have any other.
inline constexpr int kMouse = -1;

struct PointerSample {
  enum class Kind { Move, Press, Release };

  Kind kind = Kind::Move;
  int pointer = kMouse;

  /// In pixels from the screen's lower left corner.
  Vector2 position;
  Key button = Key::MouseLeft;
};

/// Keys, axes and pointers. A back end or a test injects events, which take effect together as the next frame begins.
class Input : public Service<Input> {
 public:
  void PressKey(Key key);
  void ReleaseKey(Key key);
  void TypeText(std::string utf8);
  void MovePointer(const Vector2& position, int pointer = kMouse);
  void PressPointer(const Vector2& position, int pointer = kMouse, Key button = Key::MouseLeft);
  void ReleasePointer(const Vector2& position, int pointer = kMouse, Key button = Key::MouseLeft);
  void Scroll(float notches);

  /// Holds an axis at `value`, as a joystick would, until it is set to 0.
  void SetAxis(std::string name, float value);

  [[nodiscard]] bool IsHeld(Key key) const { return held_.contains(key); }
  [[nodiscard]] bool WentDown(Key key) const { return frame_.pressed.contains(key); }
  [[nodiscard]] bool WentUp(Key key) const { return frame_.released.contains(key); }

  /// "Horizontal" and "Vertical" are -1, 0 or 1 by the arrows and WASD. "Mouse X", "Mouse Y" and "Mouse ScrollWheel"
  /// are a tenth of this frame's pixels and notches.
  [[nodiscard]] float Axis(std::string_view name) const;

  /// What was typed for this frame, with '\b' for Backspace and '\n' for Enter.
  [[nodiscard]] const std::string& TypedText() const { return frame_.typed; }
  [[nodiscard]] const std::vector<PointerSample>& PointerSamples() const { return frame_.samples; }

 private:
  friend class Engine;

  struct FrameEvents {
    std::set<Key> pressed;
    std::set<Key> released;
    std::string typed;
    std::vector<PointerSample> samples;
    Vector2 mouseMotion;
    float scroll = 0;
  };

  void BeginFrame();
  void SetHeld(Key key, bool held);
  void Inject(const PointerSample& sample);
  [[nodiscard]] float KeyAxis(Key less, Key lessArrow, Key more, Key moreArrow) const;

  std::vector<std::function<void()>> injected_;
  FrameEvents frame_;
  std::set<Key> held_;
  std::map<std::string, float, std::less<>> axes_;
  std::optional<Vector2> mousePosition_;
};

void Describe(Reflect::TypeBuilder<Key>& type);

}  // namespace Host
