/*
 * Holds the camera at a configured offset from its target: registering a target jumps there, and
 * each later step covers a share of what remains.
 */
#include "game/match/view/CameraTarget.h"

#include <algorithm>

void CameraTarget::OnStart() {
  _AudioListener = Owner().Get<Audio::Listener>();
  // A target may have been registered before the listener was found, so it is handed over again
  // here.
  ListenFromTarget();
}

void CameraTarget::Init(int index) {
  if (index < 0 || index >= std::ssize(_CameraCfgs)) throw IndexOutOfRangeError();
  _CameraCurrentCfg = _CameraCfgs[index];
}

void CameraTarget::RegisterCameraTarget(Host::SceneObject& target) {
  Target = target;
  Owner().SetPosition(target.Position() + _CameraCurrentCfg.Offset);
  Owner().SetRotation(Host::Quaternion::FromEuler(_CameraCurrentCfg.RotationAngle));
  ListenFromTarget();
}

void CameraTarget::OnUpdate() {
  if (!Target) return;
  const Host::Vector3 position = Owner().Position();
  const Host::Vector3 remaining = Target->Position() + _CameraCurrentCfg.Offset - position;
  // With a share of 0.1 and 10 units to go, the steps are 1, then 0.9, then 0.81. The clamp
  // prevents overshooting and moving away.
  Owner().SetPosition(position + remaining * std::clamp(_Lerp, 0.0F, 1.0F));
}

void CameraTarget::ListenFromTarget() const {
  if (_AudioListener && Target) _AudioListener->attenuationObject = Target;
}
