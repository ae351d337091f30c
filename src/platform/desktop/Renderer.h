#pragma once

#include <vector>

#include "platform/desktop/CanvasPainter.h"
#include "platform/desktop/EffectPainter.h"
#include "platform/desktop/Letterbox.h"
#include "platform/desktop/MeshPainter.h"
#include "platform/desktop/Picture.h"

namespace Desktop {

/// Draws the running engine's scene with the current OpenGL ES 2 context: each camera's view, then the screen canvases.
class Renderer {
 public:
  void Draw(const Letterbox& area);
  [[nodiscard]] Picture Capture(const Letterbox& area);

 private:
  /// What there is to draw in this frame.
  struct Cast;

  [[nodiscard]] Letterbox AimAt(const std::shared_ptr<Host::RenderTexture>& target, Host::PixelSize screen);
  void Film(const Host::Camera& camera, const Letterbox& area, const Cast& cast);
  void PaintSprites(const View& view, const Cast& cast);
  void PaintScreenCanvases(const Letterbox& area, const Cast& cast);

  Textures textures_;
  SpriteBatch batch_;
  MeshPainter meshes_{textures_};
  EffectPainter effects_{batch_, textures_};
  CanvasPainter canvases_{batch_, textures_};
};

}  // namespace Desktop
