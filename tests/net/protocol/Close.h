/*
 * Compares vectors, quaternions and matrices component by component within 1e-4, and on failure
 * reports the actual value, which a bare boolean check would not show.
 */
#pragma once

#include <gtest/gtest.h>

#include "net/protocol/Matrix4x4.h"
#include "net/protocol/Quaternion.h"

namespace Net {

template <class Value>
testing::AssertionResult CloseIn(int components, const Value& actual, const Value& expected) {
  for (int i = 0; i < components; ++i) {
    // Negating the less-than makes a NaN fail too; a plain test for `>= 1e-4f` would let it pass.
    if (!(std::abs(actual[i] - expected[i]) < 1e-4f)) return testing::AssertionFailure() << actual.ToString("F5");
  }
  return testing::AssertionSuccess();
}

// The `==` of `Vector3` is far too tolerant to test with.
inline auto Close(const Vector3& actual, const Vector3& expected) { return CloseIn(3, actual, expected); }
inline auto Close(const Quaternion& actual, const Quaternion& expected) { return CloseIn(4, actual, expected); }
inline auto CloseMatrix(const Matrix4x4& actual, const Matrix4x4& expected) { return CloseIn(16, actual, expected); }

}  // namespace Net
