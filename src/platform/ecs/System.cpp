/*
 * Runs a system's update, with `OnStartRunning` ahead of the first; if that throws, the next call
 * tries it again.
 */
#include "platform/ecs/System.h"

#include "platform/ecs/World.h"

namespace Ecs {

void System::Update() {
  if (world_->IsDisposed()) return;
  if (!running_) {
    OnStartRunning();
    running_ = true;
  }
  OnUpdate();
}

EntityManager& System::Entities() const { return world_->Entities(); }

}  // namespace Ecs
