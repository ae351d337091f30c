#include "platform/desktop/CanvasPainter.h"

#include <algorithm>

#include "platform/desktop/TextLayout.h"

namespace Desktop {
namespace {

using namespace Host;

/// What comes nearer than this is enlarged from glyphs of this scale.
constexpr float kMostPixelsPerUnit = 8;

}  // namespace

CanvasPainter::Sheet CanvasPainter::Sheet::Of(const View& view, const Graphic& graphic) {
  const Matrix4 toWorld = graphic.Owner().WorldMatrix();
  const Vector3 up = toWorld.TransformVector(kUp);
  Vector3 origin = toWorld.TransformPoint({});
  // On the screen, a glyph is sharp only when its pixels fall on the screen's.
  if (view.camera == nullptr) origin = {std::round(origin.x), std::round(origin.y), 0};
  const float scale = std::min(Length(up) * view.PixelsPerUnit(origin), kMostPixelsPerUnit);
  return {origin, toWorld.TransformVector(kRight) / scale, up / scale, scale};
}

Sprite CanvasPainter::Sheet::SpriteAt(const Vector2& center, const Vector2& halfSize) const {
  return {origin + pixelRight * center.x + pixelUp * center.y, pixelRight * halfSize.x, pixelUp * halfSize.y};
}

void CanvasPainter::Paint(const View& view, const Canvas& canvas) {
  for (const auto& graphic : canvas.Graphics()) {
    if (!view.Sees(*graphic) || graphic->DrawnColor().a <= 0) continue;
    const Sheet sheet = Sheet::Of(view, *graphic);
    if (!(sheet.pixelsPerUnit > 0)) continue;
    if (const auto* image = dynamic_cast<const Image*>(graphic.Get())) Paint(sheet, *image);
    if (const auto* text = dynamic_cast<const Text*>(graphic.Get())) Paint(sheet, *text);
  }
}

void CanvasPainter::Paint(const Sheet& sheet, const Image& image) {
  const Rect bounds = image.Bounds();
  if (bounds.width <= 0 || bounds.height <= 0) return;
  const Vector2 halfSize = bounds.Size() * (sheet.pixelsPerUnit / 2);
  const Vector2 reach = halfSize + Vector2{1, 1};  // The edge fades beyond the rectangle too.
  Sprite sprite = sheet.SpriteAt(bounds.Center() * sheet.pixelsPerUnit, reach);
  sprite.color = Premultiplied(image.DrawnColor());
  sprite.uvs.SetSize(reach / halfSize);
  sprite.uvs.SetCenter({0.5f, 0.5f});
  sprite.reach = reach;
  sprite.cutout = {halfSize, std::min({image.cornerRadius * sheet.pixelsPerUnit, halfSize.x, halfSize.y})};
  if (image.borderWidth > 0) sprite.cutout.thickness = image.borderWidth * sheet.pixelsPerUnit;
  batch_.Add(image.texture ? textures_.Of(image.texture).Name() : SpriteBatch::kPlain, sprite);
}

void CanvasPainter::Paint(const Sheet& sheet, const Text& text) {
  const auto advanceOf = [&](char32_t character, int size) { return atlas_.Find({character, size}).advance; };
  const auto characters = LayOut(text, sheet.pixelsPerUnit, advanceOf);
  const auto paintAll = [&](bool outline, const Color& color) {
    for (const PlacedCharacter& placed : characters) {
      Paint(sheet, atlas_.Find({placed.character, placed.pixelSize, outline}), placed.pen, color);
    }
  };
  if (text.outline.a > 0) paintAll(true, Premultiplied(text.outline) * text.DrawnColor().a);
  paintAll(false, Premultiplied(text.DrawnColor()));
}

void CanvasPainter::Paint(const Sheet& sheet, const Glyph& glyph, const Vector2& pen, const Color& color) {
  Sprite sprite = sheet.SpriteAt(pen + glyph.box.Center(), glyph.box.Size() / 2);
  sprite.color = color;
  sprite.uvs = glyph.uvs;
  batch_.Add(atlas_.Texture(), sprite);
}

}  // namespace Desktop
