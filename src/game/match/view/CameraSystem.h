#pragma once

#include "game/match/view/CameraTarget.h"
#include "platform/ecs/System.h"

/// Steps the camera. It belongs in the fixed-step group, so that the glide does not depend on the frame rate.
class CameraSystem : public Ecs::System {
 protected:
  void OnUpdate() override {
    if (CameraTarget::Instance) CameraTarget::Instance->OnUpdate();
  }
};
