#pragma once

#include <vector>

#include "platform/engine/Scene.h"
#include "platform/math/Color.h"

namespace Host {

struct WireBox {
  Vector3 center;
  Vector3 size;
  Color color;
};

/// A component that has something to show to a developer rather than to a player.
class OverlaySource {
 public:
  virtual void DrawOverlay(std::vector<WireBox>& boxes) = 0;

 protected:
  virtual ~OverlaySource() = default;
};

/// For a tool or a debugging view to draw.
[[nodiscard]] inline std::vector<WireBox> CollectOverlay() {
  std::vector<WireBox> boxes;
  for (const auto& component : Scene::Current().FindRunning<Component>()) {
    if (auto* source = dynamic_cast<OverlaySource*>(component.Get())) source->DrawOverlay(boxes);
  }
  return boxes;
}

}  // namespace Host
