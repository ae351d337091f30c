#pragma once

#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"

namespace Net::Component {

/// Orbits its object around `target` with the mouse, and zooms with the wheel. Angles are in degrees.
class ARPGcamera : public Host::Component {
 public:
  /// Takes off one full turn, if there is one, before it clamps.
  [[nodiscard]] static float ClampAngle(float angle, float min, float max);

  Host::Ref<Host::SceneObject> target;
  float targetHeight = 1.2f;
  float distance = 4;
  float maxDistance = 20;
  float minDistance = 1;
  float xSpeed = 500;
  float ySpeed = 120;
  float yMinLimit = -10;
  float yMaxLimit = 70;
  float zoomRate = 80;
  float rotationDampening = 3;
  float x = 20;
  float y = 0;
  float aimAngle = 8;

  /// To be held while orbiting; with `None` the camera always follows the mouse.
  Host::Key key = Host::Key::MouseRight;

  // The latest frame's results.
  Host::Quaternion aim;
  Host::Quaternion rotation;
  Host::Vector3 position;

 protected:
  void OnLateFrame() override;

 private:
  void ReadMouse();
};

void Describe(Reflect::TypeBuilder<ARPGcamera>& type);

}  // namespace Net::Component
