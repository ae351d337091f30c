/*
 * Moves a value towards its goal frame by frame. The public functions wrap their target in a
 * setter and hand it to the coroutine `Run`, which waits for a frame, adds its game time and sets
 * the eased value.
 */
#include "platform/engine/Tween.h"

#include "platform/engine/Time.h"
#include "platform/engine/Waits.h"

namespace Host {
namespace {

/// `set` returns false when there is nothing left to set.
template <class Value, class Set>
Task<> Run(Value from, Value to, float seconds, Ease ease, Set set) {
  for (float elapsed = 0;;) {
    co_await NextFrame();
    elapsed += Time::Current().DeltaSeconds();
    const bool running = elapsed < seconds;
    // The last step sets `to` itself, free of rounding. With `seconds` at zero or below, `running`
    // is false on the first step, so the division is not reached.
    if (!set(running ? LerpUnclamped(from, to, Eased(ease, elapsed / seconds)) : to) || !running) co_return;
  }
}

}  // namespace

float Eased(Ease ease, float t) {
  constexpr float kPull = 1.70158f;  // The cubic's peak is then 1.1.
  const float left = 1 - t;
  if (ease == Ease::OutQuad) return 1 - left * left;
  // At `t` = 0.5 this is 1 + 0.25 * (1.70158 - 1.35079), about 1.088, already past the goal.
  if (ease == Ease::OutBack) return 1 + left * left * (kPull - (kPull + 1) * left);
  return t;
}

Task<> TweenValue(float from, float to, float seconds, std::function<void(float)> set, Ease ease) {
  return Run(from, to, seconds, ease, [set = std::move(set)](float value) {
    set(value);
    return true;
  });
}

Task<> TweenScale(Ref<SceneObject> object, Vector3 to, float seconds, Ease ease) {
  // The starting scale is read during the call, so `object` must exist then; later it may vanish.
  return Run(object->LocalScale(), to, seconds, ease, [object](const Vector3& scale) {
    if (object) object->SetLocalScale(scale);
    return static_cast<bool>(object);
  });
}

Task<> TweenColor(Ref<Graphic> graphic, Color to, float seconds, Ease ease) {
  return Run(graphic->color, to, seconds, ease, [graphic](const Color& color) {
    if (graphic) graphic->color = color;
    return static_cast<bool>(graphic);
  });
}

}  // namespace Host
