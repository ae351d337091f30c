#pragma once

#include "platform/engine/Camera.h"

namespace Desktop {

/// How the world falls on the pixels that are being drawn.
struct View {
  [[nodiscard]] static View Through(const Host::Camera& camera, const Host::Vector2& pixels);

  /// For screen canvases, whose world units are pixels. It sees every layer.
  [[nodiscard]] static View OfScreen(const Host::Vector2& pixels);

  [[nodiscard]] bool Sees(const Host::Component& component) const {
    return camera == nullptr || camera->Sees(component.Owner().layer);
  }

  /// How many pixels a world unit across the line of sight covers there; 0 behind the eye.
  [[nodiscard]] float PixelsPerUnit(const Host::Vector3& point) const;

  /// Null for the screen's view.
  const Host::Camera* camera = nullptr;
  Host::Matrix4 worldToClip;
  Host::Vector3 eye;
  Host::Vector3 right = Host::kRight;
  Host::Vector3 up = Host::kUp;
  Host::Vector3 forward = Host::kForward;

  /// Pixels per unit where the clip space's w is 1.
  float focalPixels = 1;
};

}  // namespace Desktop
