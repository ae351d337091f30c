#pragma once

#include "platform/base/FloatToInt.h"
#include "platform/math/Vector.h"

/// Quantising to whole steps of 1 / `num`, toward zero. The forms that move a scene object are in net/protocol/scene.
namespace Net::FPExtend {

[[nodiscard]] constexpr float ToFloat(float value, float num) {
  return static_cast<float>(FloatToInt(value * num)) / num;
}

[[nodiscard]] constexpr Host::Vector3 ToVector3(const Host::Vector3& v, float num) {
  return {ToFloat(v.x, num), ToFloat(v.y, num), ToFloat(v.z, num)};
}

[[nodiscard]] constexpr Host::Vector3 ToVector3Int(const Host::Vector3& v) { return ToVector3(v, 1); }

}  // namespace Net::FPExtend

namespace Net::OtherExtend {

[[nodiscard]] constexpr Host::Vector3 Multiply(const Host::Vector3& a, const Host::Vector3& b) { return a * b; }

}  // namespace Net::OtherExtend
