#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace Host {

/// Looks along its object's forward axis. Screen points are pixels from the lower left corner.
class Camera : public Component {
 public:
  /// The first running camera that has `isMain` and draws to the screen.
  [[nodiscard]] static Ref<Camera> Main();

  /// The running cameras: those with a target first, since the others may show it, and then by `order`.
  [[nodiscard]] static std::vector<Ref<Camera>> InDrawOrder();

  [[nodiscard]] Rect PixelRect() const;
  [[nodiscard]] Matrix4 View() const;
  [[nodiscard]] Matrix4 Projection() const;
  [[nodiscard]] Matrix4 ViewProjection() const { return Projection() * View(); }
  [[nodiscard]] bool Sees(int layer) const { return layer >= 0 && layer < 32 && (layerMask >> layer & 1) != 0; }

  /// The z of a screen point is its distance in front of the camera.
  [[nodiscard]] Vector3 WorldToScreen(const Vector3& point) const;
  [[nodiscard]] Vector3 ScreenToWorld(const Vector3& point) const;

  bool isMain = true;
  int order = 0;
  float verticalDegrees = 60;

  /// Above 0 the projection is orthographic, and shows this much above and below its axis.
  float orthographicHalfHeight = 0;
  float nearPlane = 0.3f;
  float farPlane = 1000;

  /// As fractions of the screen or of the target.
  Rect viewport{0, 0, 1, 1};
  Color background = kBlack;
  std::uint32_t layerMask = 0xFFFFFFFF;

  /// Null for the screen.
  std::shared_ptr<RenderTexture> target;
};

void Describe(Reflect::TypeBuilder<Camera>& type);

}  // namespace Host
