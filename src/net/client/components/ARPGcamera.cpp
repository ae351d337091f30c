/*
 * Turns each frame's mouse input into angles and a distance, limits them, and derives the camera's
 * rotation and position from them. Without a target nothing changes, not even the angles.
 */
#include "net/client/components/ARPGcamera.h"

#include <cmath>

#include "net/protocol/Mathf.h"
#include "platform/engine/Time.h"

namespace Net::Component {

float ARPGcamera::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return Mathf::Clamp(angle, min, max);
}

void ARPGcamera::OnLateFrame() {
  if (!target) return;
  ReadMouse();
  distance = Mathf::Clamp(distance, minDistance, maxDistance);
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  rotation = Host::Quaternion::FromEuler({y, x, 0});
  aim = Host::Quaternion::FromEuler({y - aimAngle, x, 0});
  // Subtracting the negative height raises the camera: by default it sits 4 units back along its
  // view from a point 1.2 above the target.
  position = target->Position() - (rotation * Host::kForward * distance + Host::Vector3{0, -targetHeight, 0});
  Owner().SetRotation(rotation);
  Owner().SetPosition(position);
}

void ARPGcamera::ReadMouse() {
  constexpr float kSensitivity = 0.02f;
  const Host::Input& input = Host::Input::Current();
  if (key == Host::Key::None || input.IsHeld(key)) {
    x += input.Axis("Mouse X") * xSpeed * kSensitivity;
    y -= input.Axis("Mouse Y") * ySpeed * kSensitivity;
  }
  // Scaled by the distance, so a wheel step zooms more from afar.
  distance -= input.Axis("Mouse ScrollWheel") * Host::Time::Current().DeltaSeconds() * zoomRate * std::abs(distance);
}

}  // namespace Net::Component
