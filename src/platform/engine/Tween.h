#pragma once

#include <functional>

#include "platform/engine/Graphic.h"
#include "platform/engine/SceneObject.h"

namespace Host {

enum class Ease {
  Linear,
  OutQuad,
  OutBack,  ///< Overshoots by a tenth before it settles.
};

/// 0 at 0 and 1 at 1.
[[nodiscard]] float Eased(Ease ease, float t);

// A tween takes one step a frame, from the next frame on, and ends exactly on its goal or when its target is destroyed.
// Nobody has to keep the task. Of two tweens on one value, the later has the last word.

Task<> TweenValue(float from, float to, float seconds, std::function<void(float)> set, Ease ease = Ease::OutQuad);
Task<> TweenScale(Ref<SceneObject> object, Vector3 to, float seconds, Ease ease = Ease::OutQuad);
Task<> TweenColor(Ref<Graphic> graphic, Color to, float seconds, Ease ease = Ease::OutQuad);

}  // namespace Host
