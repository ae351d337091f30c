/*
 * Implements the matrix operations on top of glm. Operands are converted to a `glm::mat4`, and
 * matrix results are copied back into the plain array of `Matrix4`. The point and vector
 * transforms go through the product with a `Vector4` and differ in the w they supply.
 */
#include "platform/math/Matrix4.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>

namespace Host {
namespace {

glm::mat4 ToGlm(const Matrix4& matrix) { return glm::make_mat4(matrix.elements.data()); }

Matrix4 FromGlm(const glm::mat4& matrix) {
  Matrix4 result;
  // Relies on both types holding sixteen floats in the same column order.
  std::memcpy(result.elements.data(), &matrix, sizeof result.elements);
  return result;
}

}  // namespace

Matrix4 Matrix4::Compose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  const glm::mat4 turn = glm::mat4_cast(glm::quat(rotation.w, rotation.x, rotation.y, rotation.z));
  // `glm::scale` multiplies from the right, so the scale acts before the rotation.
  glm::mat4 result = glm::scale(turn, {scale.x, scale.y, scale.z});
  // The last column is still 0, 0, 0, 1 here, so the position can be set directly and is neither
  // turned nor scaled.
  result[3] = {position.x, position.y, position.z, 1};
  return FromGlm(result);
}

Matrix4 Matrix4::Perspective(float verticalDegrees, float aspect, float nearPlane, float farPlane) {
  return FromGlm(glm::perspectiveLH_NO(verticalDegrees * kRadiansPerDegree, aspect, nearPlane, farPlane));
}

Matrix4 Matrix4::Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane) {
  // A half height of 5 with an aspect of 2 shows x from -10 to 10.
  const float halfWidth = halfHeight * aspect;
  return FromGlm(glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane));
}

Vector3 Matrix4::TransformPoint(const Vector3& point) const {
  const Vector4 result = *this * Vector4{point.x, point.y, point.z, 1};
  // w stays 1 for a matrix from `Compose`; a perspective makes it depend on the depth.
  return Vector3{result.x, result.y, result.z} / result.w;
}

Vector3 Matrix4::TransformVector(const Vector3& vector) const {
  // A w of 0 cancels the last column, which holds the translation.
  const Vector4 result = *this * Vector4{vector.x, vector.y, vector.z, 0};
  return {result.x, result.y, result.z};
}

Matrix4 operator*(const Matrix4& second, const Matrix4& first) { return FromGlm(ToGlm(second) * ToGlm(first)); }

Vector4 operator*(const Matrix4& matrix, const Vector4& vector) {
  const glm::vec4 result = ToGlm(matrix) * glm::vec4(vector.x, vector.y, vector.z, vector.w);
  return {result.x, result.y, result.z, result.w};
}

Matrix4 Inverse(const Matrix4& matrix) { return FromGlm(glm::inverse(ToGlm(matrix))); }

}  // namespace Host
