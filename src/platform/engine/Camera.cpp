/*
 * Chooses and orders the running cameras, and converts points between the world and the pixels of
 * a camera's rectangle. Both directions build on `PixelRect` and `Projection`, and carry the
 * distance in front of the camera in z, so the result of one can be given to the other.
 */
#include "platform/engine/Camera.h"

#include <algorithm>

#include "platform/engine/Scene.h"

namespace Host {

Ref<Camera> Camera::Main() {
  for (const auto& camera : Scene::Current().FindRunning<Camera>()) {
    if (camera->isMain && !camera->target) return camera;
  }
  return nullptr;
}

std::vector<Ref<Camera>> Camera::InDrawOrder() {
  auto cameras = Scene::Current().FindRunning<Camera>();
  // False sorts before true, so a camera with a target and order 5 comes before one without and
  // order -1. Equal cameras keep the order in which they were found.
  std::ranges::stable_sort(cameras, {}, [](const auto& camera) { return std::pair(!camera->target, camera->order); });
  return cameras;
}

Rect Camera::PixelRect() const {
  const Vector2 size = (target ? target->size : Screen::Current().size).ToVector();
  return {viewport.x * size.x, viewport.y * size.y, viewport.width * size.x, viewport.height * size.y};
}

Matrix4 Camera::View() const {
  // The view undoes the owner's position and rotation. Its scale is left out, so scaling the
  // object does not change the picture.
  const Quaternion back = Inverse(Owner().Rotation());
  return Matrix4::Compose(back * -Owner().Position(), back);
}

Matrix4 Camera::Projection() const {
  const Rect pixels = PixelRect();
  const float aspect = pixels.width / pixels.height;
  return orthographicHalfHeight > 0 ? Matrix4::Orthographic(orthographicHalfHeight, aspect, nearPlane, farPlane)
                                    : Matrix4::Perspective(verticalDegrees, aspect, nearPlane, farPlane);
}

Vector3 Camera::WorldToScreen(const Vector3& point) const {
  const Vector3 inView = View().TransformPoint(point);
  const Vector3 device = Projection().TransformPoint(inView);
  const Rect pixels = PixelRect();
  // Device coordinates run from -1 to 1 across the rectangle: with a width of 800 from pixel 0, a
  // device x of 0.5 gives 400 + 0.5 * 800 * 0.5 = 600.
  const Vector2 pixel = pixels.Center() + Vector2{device.x, device.y} * pixels.Size() * 0.5f;
  return {pixel.x, pixel.y, inView.z};
}

Vector3 Camera::ScreenToWorld(const Vector3& point) const {
  const Rect pixels = PixelRect();
  const Matrix4 projection = Projection();
  const Vector2 device = (Vector2{point.x, point.y} - pixels.Center()) / (pixels.Size() * 0.5f);
  // In perspective the visible area grows with the distance; in an orthographic view it does not.
  // At z 0 a perspective camera therefore gives its own position for every pixel.
  const float spread = orthographicHalfHeight > 0 ? 1 : point.z;
  // These two elements are the projection's scales across and up, so dividing by them undoes it
  // without inverting the matrix.
  const Vector2 across = device / Vector2{projection.At(0, 0), projection.At(1, 1)} * spread;
  return Owner().Position() + Owner().Rotation() * Vector3{across.x, across.y, point.z};
}

}  // namespace Host
