#pragma once

#include <limits>

#include "net/protocol/Vector2.h"
#include "net/protocol/Vector3.h"
#include "platform/engine/Time.h"

namespace Net {

/// `Vector2::SmoothDamp` or `Vector3::SmoothDamp` over the engine's time since the previous frame.
template <class V>
[[nodiscard]] V SmoothDamp(const V& current, const V& target, V& currentVelocity, float smoothTime,
                           float maxSpeed = std::numeric_limits<float>::infinity()) {
  return V::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Host::Time::Current().DeltaSeconds());
}

}  // namespace Net
