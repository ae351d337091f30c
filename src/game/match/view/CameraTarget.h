#pragma once

#include <vector>

#include "platform/audio/Listener.h"
#include "platform/engine/SceneObject.h"

struct CameraCfg {
  /// From the target to the camera.
  Host::Vector3 Offset;
  /// Euler angles in degrees.
  Host::Vector3 RotationAngle;

  static void Describe(Reflect::TypeBuilder<CameraCfg>& type);
};

/// Makes its object, the match's camera, glide after a node.
class CameraTarget : public Host::Component {
 public:
  /// The configurations of the camps come first, in the order of `Camps`.
  static constexpr int kSpectatorCfg = 2;

  /// Chooses the configuration; throws `IndexOutOfRangeError` for one that the scene does not have.
  void Init(int index);

  /// Jumps to the node, from which sounds are heard from now on.
  void RegisterCameraTarget(Host::SceneObject& target);

  /// One fixed step.
  void OnUpdate();

  static void Describe(Reflect::TypeBuilder<CameraTarget>& type);

  /// The one that woke last.
  static inline Host::Ref<CameraTarget> Instance;

  /// While it is empty the camera stands still.
  Host::Ref<Host::SceneObject> Target;
  /// The share of the remaining distance that one step covers.
  float _Lerp = 0.1F;
  std::vector<CameraCfg> _CameraCfgs;

 protected:
  void OnWake() override { Instance = this; }
  void OnStart() override;

 private:
  void ListenFromTarget() const;

  CameraCfg _CameraCurrentCfg;
  Host::Ref<Audio::Listener> _AudioListener;
};
