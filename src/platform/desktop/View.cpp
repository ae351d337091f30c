/*
 * Builds the view of a camera or of the screen, and works out the scale at a point.
 */
#include "platform/desktop/View.h"

namespace Desktop {

using namespace Host;

View View::Through(const Camera& camera, const Vector2& pixels) {
  const Quaternion rotation = camera.Owner().Rotation();
  return {.camera = &camera,
          .worldToClip = camera.ViewProjection(),
          .eye = camera.Owner().Position(),
          .right = rotation * kRight,
          .up = rotation * kUp,
          .forward = rotation * kForward,
          .focalPixels = camera.Projection().At(1, 1) * pixels.y / 2};
}

View View::OfScreen(const Vector2& pixels) {
  // On a screen 800 wide, x = 400 becomes 400 * 2 / 800 - 1 = 0, the middle. All depths become 0.
  return {.worldToClip = Matrix4::Compose({-1, -1, 0}, {}, {2 / pixels.x, 2 / pixels.y, 0})};
}

float View::PixelsPerUnit(const Vector3& point) const {
  const float w = (worldToClip * Vector4{point.x, point.y, point.z, 1}).w;
  return w > kTinyLength ? focalPixels / w : 0;
}

}  // namespace Desktop
