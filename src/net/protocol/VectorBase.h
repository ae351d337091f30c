/*
 * Gives vectors of different sizes their shared arithmetic, lengths, interpolation and clamping,
 * through a base class that holds no data and reaches the derived type's components by a static
 * cast. Indexing picks a component, and `Build` fills a fresh vector one index at a time; the
 * operators rest on those two. The derived class must supply the components, a default
 * constructor, conversions to and from the engine's vector, and `kEqualSqrDistance`.
 */
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/protocol/Floats.h"
#include "net/protocol/Mathf.h"
#include "platform/base/Errors.h"

namespace Net {

/// What vectors of every size offer. `V` derives from it and holds the `N` components; `HostV` is the engine's vector
/// of that size.
///
/// There are two families. The first computes in single precision. The second (`Length`, `Hermite`, and every form that
/// writes a `result`) sums squares and products in double precision and rounds once. A result may alias an input.
template <class V, int N, class HostV>
class VectorBase {
 public:
  // `normalized()` compares it with a length, the two-argument `Normalize` with a squared length,
  // which puts that threshold at a length of about 0.0032.
  static constexpr float kEpsilon = 1e-5f;

  static const V zeroVector;
  static const V oneVector;
  // Not `==` to itself: infinity minus infinity is NaN, and a comparison with NaN is false. Test
  // for it with `Equals`.
  static const V positiveInfinityVector;
  static const V negativeInfinityVector;

  [[nodiscard]] static V zero() { return zeroVector; }
  [[nodiscard]] static V one() { return oneVector; }
  [[nodiscard]] static V positiveInfinity() { return positiveInfinityVector; }
  [[nodiscard]] static V negativeInfinity() { return negativeInfinityVector; }

  constexpr float& operator[](int index) { return Component(Self(), index); }
  constexpr float operator[](int index) const { return Component(Self(), index); }

  // ---- Equality and text ----

  /// Exact, with NaN equal to NaN: for containers and change detection.
  [[nodiscard]] constexpr bool Equals(const V& other) const { return Floats::Same(ToArray(), other.ToArray()); }

  // Slots past `N` count as 0, since the combiner takes four hashes. Pair this with `Equals`:
  // vectors that are `==` within the tolerance may hash differently.
  [[nodiscard]] constexpr std::int32_t GetHashCode() const {
    const auto hashAt = [this](int i) { return i < N ? FloatHash((*this)[i]) : 0; };
    return Floats::CombineHashes(hashAt(0), hashAt(1), hashAt(2), hashAt(3));
  }

  /// Tolerant: true within the squared distance `V::kEqualSqrDistance`.
  friend constexpr bool operator==(const V& a, const V& b) { return (a - b).sqrMagnitude() < V::kEqualSqrDistance; }
  // With the engine's vector on the left the tolerance is a distance of 1e-5, whatever
  // `V::kEqualSqrDistance` says. Two `Vector3` values 0.1 apart are `==`, as 0.01 is below 0.03,
  // but not once the left one is the engine's.
  friend constexpr bool operator==(const HostV& a, const V& b) {
    return (V(a) - b).sqrMagnitude() < kEpsilon * kEpsilon;
  }

  [[nodiscard]] std::string ToString(std::string_view format = "F1") const {
    return "(" + Floats::Join(ToArray(), format) + ")";
  }

  [[nodiscard]] constexpr std::array<float, N> ToArray() const {
    std::array<float, N> components{};
    for (int i = 0; i < N; ++i) components[i] = (*this)[i];
    return components;
  }

  // ---- Arithmetic; a mixed operation has the type of its left operand ----

  friend constexpr V operator+(const V& a, const V& b) {
    return Build([&](int i) { return a[i] + b[i]; });
  }
  friend constexpr V operator-(const V& a, const V& b) {
    return Build([&](int i) { return a[i] - b[i]; });
  }
  friend constexpr V operator*(const V& a, const V& b) {
    return Build([&](int i) { return a[i] * b[i]; });
  }
  friend constexpr V operator/(const V& a, const V& b) {
    return Build([&](int i) { return a[i] / b[i]; });
  }
  friend constexpr V operator-(const V& a) {
    return Build([&](int i) { return -a[i]; });
  }
  friend constexpr V operator*(const V& a, float s) { return a * Filled(s); }
  friend constexpr V operator*(float s, const V& a) { return a * Filled(s); }
  friend constexpr V operator/(const V& a, float s) { return a / Filled(s); }
  friend constexpr HostV operator+(const HostV& a, const V& b) { return V(a) + b; }
  friend constexpr HostV operator-(const HostV& a, const V& b) { return V(a) - b; }
  friend constexpr HostV operator*(const HostV& a, const V& b) { return V(a) * b; }
  friend constexpr HostV operator/(const HostV& a, const V& b) { return V(a) / b; }
  friend constexpr V& operator+=(V& a, const V& b) { return a = a + b; }
  friend constexpr V& operator-=(V& a, const V& b) { return a = a - b; }
  friend constexpr V& operator*=(V& a, float s) { return a = a * s; }
  friend constexpr V& operator/=(V& a, float s) { return a = a / s; }

  // ---- First family ----

  [[nodiscard]] constexpr float sqrMagnitude() const { return Dot(Self(), Self()); }
  [[nodiscard]] float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }

  /// Zero for a vector no longer than `kEpsilon`.
  [[nodiscard]] V normalized() const {
    const float length = magnitude();
    // The test also catches a NaN length, which compares false and gives zero.
    return length > kEpsilon ? Self() / length : V();
  }

  void Normalize() { Self() = normalized(); }
  constexpr void Scale(const V& scale) { Self() = Self() * scale; }
  [[nodiscard]] constexpr float SqrMagnitude() const { return sqrMagnitude(); }

  [[nodiscard]] static constexpr V Scale(const V& a, const V& b) { return a * b; }
  [[nodiscard]] static constexpr float SqrMagnitude(const V& a) { return a.sqrMagnitude(); }
  [[nodiscard]] static float Magnitude(const V& a) { return a.magnitude(); }
  [[nodiscard]] static float Distance(const V& a, const V& b) { return (a - b).magnitude(); }
  // A `t` outside 0 to 1 extrapolates. At 1, rounding can miss `b`: from 1e8 to 1 the difference
  // rounds to -1e8 and the result is 0.
  [[nodiscard]] static constexpr V LerpUnclamped(const V& a, const V& b, float t) { return a + (b - a) * t; }
  [[nodiscard]] static constexpr V Lerp(const V& a, const V& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

  [[nodiscard]] static constexpr float Dot(const V& a, const V& b) {
    float sum = a.x * b.x;
    for (int i = 1; i < N; ++i) sum += a[i] * b[i];
    return sum;
  }

  [[nodiscard]] static constexpr V Min(const V& a, const V& b) {
    return Build([&](int i) { return Mathf::Min(a[i], b[i]); });
  }

  [[nodiscard]] static constexpr V Max(const V& a, const V& b) {
    return Build([&](int i) { return Mathf::Max(a[i], b[i]); });
  }

  [[nodiscard]] static V MoveTowards(const V& current, const V& target, float maxDistanceDelta) {
    const V offset = target - current;
    const float distance = offset.magnitude();
    // The test against 0 keeps a negative step between equal points from dividing by zero; between
    // distinct points a negative step moves away. From (0, 0) to (3, 4), a step of 2 gives (1.2,
    // 1.6) and one of 5 or more returns `target` itself.
    return distance == 0 || distance <= maxDistanceDelta ? target : current + offset / distance * maxDistanceDelta;
  }

  // ---- Second family ----

  [[nodiscard]] float Length() const { return static_cast<float>(std::sqrt(WideDot(Self(), Self()))); }
  [[nodiscard]] constexpr float LengthSquared() const { return static_cast<float>(WideDot(Self(), Self())); }
  [[nodiscard]] static constexpr float DistanceSquared(const V& a, const V& b) { return (a - b).LengthSquared(); }
  [[nodiscard]] static constexpr V Negate(const V& value) { return -value; }
  [[nodiscard]] static constexpr V Add(const V& a, const V& b) { return a + b; }
  [[nodiscard]] static constexpr V Sub(const V& a, const V& b) { return a - b; }
  [[nodiscard]] static constexpr V Multiply(const V& a, const V& b) { return a * b; }
  [[nodiscard]] static constexpr V Multiply(const V& a, float scaleFactor) { return a * scaleFactor; }
  [[nodiscard]] static constexpr V Divide(const V& a, const V& b) { return a / b; }
  // Multiplies by a rounded reciprocal, so the last bit can differ from `a / divider`.
  [[nodiscard]] static constexpr V Divide(const V& a, float divider) { return a * (1 / divider); }

  /// `min` wins where it lies above `max`.
  [[nodiscard]] static constexpr V Clamp(const V& value, const V& min, const V& max) {
    return Build([&](int i) {
      // Capping first and raising second is what lets `min` win: 5 with a `min` of 3 and a `max`
      // of 1 becomes 1, then 3. A NaN component fails both tests and passes through.
      const float capped = value[i] > max[i] ? max[i] : value[i];
      return capped < min[i] ? min[i] : capped;
    });
  }

  [[nodiscard]] static constexpr V SmoothStep(const V& a, const V& b, float amount) {
    // The clamped amount is eased before the blend: 0.25 becomes 0.0625 * 2.5 = 0.15625.
    const double t = Mathf::Clamp01(amount);
    return LerpUnclamped(a, b, static_cast<float>(t * t * (3 - 2 * t)));
  }

  [[nodiscard]] static constexpr V Hermite(const V& value1, const V& tangent1, const V& value2, const V& tangent2,
                                           float amount) {
    // `amount` is not clamped. At 0 only `h00` is 1 and at 1 only `h01` is, the rest being 0, so
    // the curve runs from `value1` to `value2`. At 0.5 the tangents weigh 0.125 and -0.125.
    const float s2 = amount * amount;
    const float s3 = s2 * amount;
    const double h00 = static_cast<float>(2.0 * s3 - 3.0 * s2 + 1);
    const double h01 = static_cast<float>(3.0 * s2 - 2.0 * s3);
    const double h10 = (s3 - 2 * s2) + amount;
    const double h11 = s3 - s2;
    return Build([&](int i) {
      return static_cast<float>(value1[i] * h00 + value2[i] * h01 + tangent1[i] * h10 + tangent2[i] * h11);
    });
  }

  /// Leaves a vector whose squared length is below `kEpsilon` as it is.
  static void Normalize(const V& value, V& result) {
    // (0.001, 0) has a squared length of 1e-6 and stays as it is, though `normalized()` turns it
    // into (1, 0).
    const float squared = value.LengthSquared();
    result = squared < kEpsilon ? value : value * (1 / Mathf::Sqrt(squared));
  }

  static constexpr void Min(const V& a, const V& b, V& result) {
    // Where either component is NaN the comparison is false and the one from `b` is taken.
    result = Build([&](int i) { return a[i] < b[i] ? a[i] : b[i]; });
  }

  static constexpr void Max(const V& a, const V& b, V& result) {
    result = Build([&](int i) { return a[i] > b[i] ? a[i] : b[i]; });
  }

  /// NaN for a zero normal.
  static constexpr void Project(const V& vector, const V& onNormal, V& result) {
    // `onNormal` need not have unit length, since the division by its squared length makes up for
    // it: (3, 4) on (2, 0) gives (2, 0) * 6 / 4 = (3, 0). Both dot products are the
    // single-precision form.
    result = onNormal * Dot(vector, onNormal) / Dot(onNormal, onNormal);
  }

  static void Distance(const V& a, const V& b, float& result) { result = Mathf::Sqrt(DistanceSquared(a, b)); }
  static constexpr void DistanceSquared(const V& a, const V& b, float& result) { result = DistanceSquared(a, b); }
  static constexpr void Dot(const V& a, const V& b, float& result) { result = static_cast<float>(WideDot(a, b)); }
  static constexpr void Clamp(const V& value, const V& min, const V& max, V& result) {
    result = Clamp(value, min, max);
  }
  // Unlike the form that returns its value, this does not clamp: from 0 to 10, an amount of 1.5
  // gives 15, not 10.
  static constexpr void Lerp(const V& a, const V& b, float amount, V& result) { result = LerpUnclamped(a, b, amount); }
  static constexpr void SmoothStep(const V& a, const V& b, float amount, V& result) {
    result = SmoothStep(a, b, amount);
  }
  static constexpr void Negate(const V& value, V& result) { result = -value; }
  static constexpr void Add(const V& a, const V& b, V& result) { result = a + b; }
  static constexpr void Sub(const V& a, const V& b, V& result) { result = a - b; }
  static constexpr void Multiply(const V& a, const V& b, V& result) { result = a * b; }
  static constexpr void Multiply(const V& a, float scaleFactor, V& result) { result = a * scaleFactor; }
  static constexpr void Divide(const V& a, const V& b, V& result) { result = a / b; }
  static constexpr void Divide(const V& a, float divider, V& result) { result = Divide(a, divider); }

  static constexpr void Hermite(const V& value1, const V& tangent1, const V& value2, const V& tangent2, float amount,
                                V& result) {
    result = Hermite(value1, tangent1, value2, tangent2, amount);
  }

 private:
  constexpr V& Self() { return static_cast<V&>(*this); }
  constexpr const V& Self() const { return static_cast<const V&>(*this); }

  // `Vector` is deduced with its constness, so one template serves both index operators. `if
  // constexpr` keeps `z` and `w` from being named for a type that lacks them.
  template <class Vector>
  static constexpr auto& Component(Vector& v, int index) {
    if (index == 0) return v.x;
    if (index == 1) return v.y;
    if constexpr (N > 2) {
      if (index == 2) return v.z;
    }
    if constexpr (N > 3) {
      if (index == 3) return v.w;
    }
    ThrowInvalidIndex();
  }

  // Not constexpr, so a bad index in a constant expression fails to compile instead of throwing.
  [[noreturn]] static void ThrowInvalidIndex() {
    throw IndexOutOfRangeError("Invalid Vector" + std::to_string(N) + " index!");
  }

  // The result is complete before the caller assigns it, so an output that aliases an operand is
  // not overwritten while it is still being read.
  template <class ComponentAt>
  static constexpr V Build(ComponentAt componentAt) {
    V result;
    for (int i = 0; i < N; ++i) result[i] = componentAt(i);
    return result;
  }

  static constexpr V Filled(float value) {
    return Build([value](int) { return value; });
  }

  // The product of two floats fits a double exactly, so only the additions round here.
  static constexpr double WideDot(const V& a, const V& b) {
    double sum = double{a.x} * b.x;
    for (int i = 1; i < N; ++i) sum += double{a[i]} * b[i];
    return sum;
  }
};

// Defined outside the class because `V` is still incomplete while its base is instantiated.
// Constant initialisation lets other static initialisers read these constants in any order.
template <class V, int N, class HostV>
constinit const V VectorBase<V, N, HostV>::zeroVector = Filled(0);
template <class V, int N, class HostV>
constinit const V VectorBase<V, N, HostV>::oneVector = Filled(1);
template <class V, int N, class HostV>
constinit const V VectorBase<V, N, HostV>::positiveInfinityVector = Filled(Mathf::Infinity);
template <class V, int N, class HostV>
constinit const V VectorBase<V, N, HostV>::negativeInfinityVector = Filled(Mathf::NegativeInfinity);

}  // namespace Net
