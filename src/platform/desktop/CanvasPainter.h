#pragma once

#include "platform/desktop/GlyphAtlas.h"
#include "platform/desktop/SpriteBatch.h"
#include "platform/desktop/TextureCopy.h"
#include "platform/engine/Canvas.h"

namespace Desktop {

/// Turns images and texts into sprites.
class CanvasPainter {
 public:
  CanvasPainter(SpriteBatch& batch, Textures& textures) : batch_(batch), textures_(textures) {}

  void Paint(const View& view, const Host::Canvas& canvas);

  /// Between frames.
  void MakeRoom() { atlas_.MakeRoom(); }

 private:
  /// A graphic's plane in the world, measured in the pixels that it is drawn for.
  struct Sheet {
    [[nodiscard]] static Sheet Of(const View& view, const Host::Graphic& graphic);
    [[nodiscard]] Sprite SpriteAt(const Host::Vector2& center, const Host::Vector2& halfSize) const;

    Host::Vector3 origin;
    Host::Vector3 pixelRight;
    Host::Vector3 pixelUp;

    /// To one unit of the graphic's own.
    float pixelsPerUnit;
  };

  void Paint(const Sheet& sheet, const Host::Image& image);
  void Paint(const Sheet& sheet, const Host::Text& text);
  void Paint(const Sheet& sheet, const Glyph& glyph, const Host::Vector2& pen, const Host::Color& color);

  SpriteBatch& batch_;
  Textures& textures_;
  GlyphAtlas atlas_;
};

}  // namespace Desktop
