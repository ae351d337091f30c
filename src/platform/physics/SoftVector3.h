/*
 * Three-component vector arithmetic on `SoftFloat`, shared by the solver, the colliders and the
 * quaternions. Plain float vectors enter through `From` and leave through `To`; between the two,
 * calculations stay in soft floats. The larger functions are built from the smaller ones: `Length`
 * rests on `LengthSquared`, which rests on `Dot`, so a change to the grouping in `Dot` reaches all
 * of them.
 */
#pragma once

#include <cstddef>

#include "platform/physics/SoftFloat.h"

/// The order of the operations in every function here is part of the match's rules: changing one changes the bits.
struct SoftVector3 {
  SoftFloat x;
  SoftFloat y;
  SoftFloat z;

  [[nodiscard]] static constexpr SoftVector3 Zero() { return {}; }
  [[nodiscard]] static constexpr SoftVector3 Up() { return {{}, SoftFloat::One(), {}}; }
  [[nodiscard]] static constexpr SoftVector3 All(SoftFloat value) { return {value, value, value}; }

  /// These copy the bits, from and to any vector that has the floats x, y and z.
  [[nodiscard]] static constexpr SoftVector3 FromFloats(float x, float y, float z) {
    return {SoftFloat(x), SoftFloat(y), SoftFloat(z)};
  }
  [[nodiscard]] static constexpr SoftVector3 From(const auto& vector) {
    return FromFloats(vector.x, vector.y, vector.z);
  }
  template <class Vector>
  [[nodiscard]] constexpr Vector To() const {
    return {x.ToFloat(), y.ToFloat(), z.ToFloat()};
  }

  // There is no range check: an axis of 2 or more gives z.
  [[nodiscard]] constexpr SoftFloat& operator[](std::size_t axis) { return axis == 0 ? x : axis == 1 ? y : z; }
  [[nodiscard]] constexpr SoftFloat operator[](std::size_t axis) const { return axis == 0 ? x : axis == 1 ? y : z; }

  [[nodiscard]] constexpr bool IsZero() const { return x.IsZero() && y.IsZero() && z.IsZero(); }
  [[nodiscard]] constexpr bool IsFinite() const { return x.IsFinite() && y.IsFinite() && z.IsFinite(); }

  friend constexpr bool operator==(const SoftVector3&, const SoftVector3&) = default;
};

[[nodiscard]] constexpr SoftVector3 operator-(const SoftVector3& v) { return {-v.x, -v.y, -v.z}; }

[[nodiscard]] inline SoftVector3 operator+(const SoftVector3& a, const SoftVector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
[[nodiscard]] inline SoftVector3 operator-(const SoftVector3& a, const SoftVector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
/// Component by component.
[[nodiscard]] inline SoftVector3 operator*(const SoftVector3& a, const SoftVector3& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
[[nodiscard]] inline SoftVector3 operator*(const SoftVector3& v, SoftFloat k) { return {v.x * k, v.y * k, v.z * k}; }
// Divides each component, which rounds once. Multiplying by a reciprocal, as `Normalize` does,
// rounds twice, so `v / Length(v)` and `Normalize(v)` can differ in their last bits and must not
// be swapped for each other.
[[nodiscard]] inline SoftVector3 operator/(const SoftVector3& v, SoftFloat k) { return {v.x / k, v.y / k, v.z / k}; }

// The compound operators go through the binary ones, so both spellings give the same bits.
inline SoftVector3& operator+=(SoftVector3& a, const SoftVector3& b) { return a = a + b; }
inline SoftVector3& operator-=(SoftVector3& a, const SoftVector3& b) { return a = a - b; }
inline SoftVector3& operator*=(SoftVector3& v, SoftFloat k) { return v = v * k; }

[[nodiscard]] inline SoftFloat Dot(const SoftVector3& a, const SoftVector3& b) {
  // The x and y products are added first and z last. Soft-float addition rounds, so another
  // grouping could give another result.
  return (a.x * b.x + a.y * b.y) + a.z * b.z;
}
// Swapping the arguments flips the sign. The x axis crossed with the y axis gives (0, 0, 1), the z
// axis.
[[nodiscard]] inline SoftVector3 Cross(const SoftVector3& a, const SoftVector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

[[nodiscard]] inline SoftFloat LengthSquared(const SoftVector3& v) { return Dot(v, v); }
[[nodiscard]] inline SoftFloat Length(const SoftVector3& v) { return Sqrt(LengthSquared(v)); }
/// The zero vector gives NaNs.
[[nodiscard]] inline SoftVector3 Normalize(const SoftVector3& v) { return v * (SoftFloat::One() / Length(v)); }

[[nodiscard]] constexpr SoftVector3 Abs(const SoftVector3& v) { return {Abs(v.x), Abs(v.y), Abs(v.z)}; }
[[nodiscard]] constexpr SoftVector3 Min(const SoftVector3& a, const SoftVector3& b) {
  return {Min(a.x, b.x), Min(a.y, b.y), Min(a.z, b.z)};
}
[[nodiscard]] constexpr SoftVector3 Max(const SoftVector3& a, const SoftVector3& b) {
  return {Max(a.x, b.x), Max(a.y, b.y), Max(a.z, b.z)};
}
// Compares signed values: (-5, 1, 2) gives 2, not 5. For the largest magnitude, pass the vector
// through `Abs` first, as the solver and `Triangle` do.
[[nodiscard]] constexpr SoftFloat MaxComponent(const SoftVector3& v) { return Max(Max(v.x, v.y), v.z); }

/// The first of the axes on which `v` is greatest.
[[nodiscard]] constexpr std::size_t MaxAxis(const SoftVector3& v) {
  // Both comparisons are strict, so a tie keeps the lower axis: (2, 2, 1) gives 0 and (1, 3, 3)
  // gives 1.
  const std::size_t axis = v.y > v.x ? 1 : 0;
  return v.z > v[axis] ? 2 : axis;
}
