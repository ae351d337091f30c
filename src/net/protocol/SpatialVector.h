/*
 * Adds direction constants, length limits, reflection, angles and damped motion to the vectors
 * that derive from it. `VectorBase` supplies the dot products, lengths and operators, so the same
 * code serves two axes and three. The forms that take non-const references hand results back
 * through them, and one of them changes its inputs as well.
 */
#pragma once

#include "net/protocol/Mathf.h"
#include "net/protocol/VectorBase.h"

namespace Net {

/// What `Vector2` and `Vector3` add as directions and positions in space.
template <class V, int N, class HostV>
class SpatialVector : public VectorBase<V, N, HostV> {
 public:
  // Measured against the product of both lengths: two vectors 1e-8 long give 1e-16 and count as
  // having no angle.
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  static const V upVector;
  static const V downVector;
  static const V leftVector;
  static const V rightVector;

  [[nodiscard]] static V up() { return upVector; }
  [[nodiscard]] static V down() { return downVector; }
  [[nodiscard]] static V left() { return leftVector; }
  [[nodiscard]] static V right() { return rightVector; }

  [[nodiscard]] static V ClampMagnitude(const V& vector, float maxLength) {
    // Comparing squares avoids a root unless the vector is too long. (3, 4) limited to 2 has 25 >
    // 4 and becomes (0.6, 0.8) * 2 = (1.2, 1.6).
    return vector.sqrMagnitude() > maxLength * maxLength ? vector.normalized() * maxLength : vector;
  }

  // `inNormal` must have unit length. (1, -1) against (0, 1) has a dot product of -1 and gives (0,
  // 2) + (1, -1) = (1, 1).
  [[nodiscard]] static constexpr V Reflect(const V& inDirection, const V& inNormal) {
    return -2 * V::Dot(inNormal, inDirection) * inNormal + inDirection;
  }

  static constexpr void Reflect(const V& vector, const V& normal, V& result) {
    float dot = 0;
    V::Dot(vector, normal, dot);
    result = vector - normal * (dot + dot);
  }

  /// In degrees, 0 to 180; 0 when either vector is zero.
  [[nodiscard]] static float Angle(const V& from, const V& to) {
    const float lengths = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    return lengths < kEpsilonNormalSqrt ? 0 : DegreesOf(V::Dot(from, to) / lengths);
  }

  /// Normalises `from` and `to` in place; 90 when either is zero.
  static void Angle(V& from, V& to, float& result) {
    from.Normalize();
    to.Normalize();
    float cosine = 0;
    V::Dot(from, to, cosine);
    result = DegreesOf(cosine);
  }

  /// A critically damped spring that never passes `target`. Times are in seconds. The forms that take the engine's
  /// frame time are in net/protocol/scene.
  [[nodiscard]] static V SmoothDamp(const V& current, const V& target, V& currentVelocity, float smoothTime,
                                    float maxSpeed, float deltaTime) {
    const Mathf::Spring spring(smoothTime, deltaTime);
    // Limiting the gap limits the speed; the spring then pulls towards `current - change`, which
    // is nearer than `target` when the gap was cut.
    const V change = ClampMagnitude(current - target, maxSpeed * spring.smoothTime);
    const V pull = (currentVelocity + spring.omega * change) * deltaTime;
    const V output = (current - change) + (change + pull) * spring.decay;
    // Positive when `output` lies beyond `target` as seen from `current`. The velocity is dropped
    // along with the snap, or the next call would carry on past it.
    const bool overshoots = V::Dot(target - current, output - target) > 0;
    currentVelocity = overshoots ? V() : (currentVelocity - spring.omega * pull) * spring.decay;
    return overshoots ? target : output;
  }

 private:
  // Rounding can put the cosine of parallel vectors just past 1, where the arc cosine is NaN.
  static float DegreesOf(float cosine) { return Mathf::Acos(Mathf::Clamp(cosine, -1.0f, 1.0f)) * Mathf::_Rad2Deg; }
};

template <class V, int N, class HostV>
constinit const V SpatialVector<V, N, HostV>::upVector = V(0, 1);
template <class V, int N, class HostV>
constinit const V SpatialVector<V, N, HostV>::downVector = V(0, -1);
template <class V, int N, class HostV>
constinit const V SpatialVector<V, N, HostV>::leftVector = V(-1, 0);
template <class V, int N, class HostV>
constinit const V SpatialVector<V, N, HostV>::rightVector = V(1, 0);

}  // namespace Net
