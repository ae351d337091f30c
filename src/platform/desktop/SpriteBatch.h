#pragma once

#include <array>
#include <vector>

#include "platform/desktop/Gl.h"
#include "platform/desktop/View.h"

namespace Desktop {

/// The form in which all colours are blended. With no alpha left, a colour adds its light and hides nothing.
[[nodiscard]] inline Host::Color Premultiplied(const Host::Color& color, bool additive = false) {
  return {color.r * color.a, color.g * color.a, color.b * color.a, additive ? 0 : color.a};
}

/// A rounded rectangle about the origin, which cuts a sprite out. Its edge fades over one unit, so it is sharp and
/// smooth when units are pixels, and soft when they are larger. The default cuts nothing off near the origin.
struct Cutout {
  Host::Vector2 halfSize{1, 1};
  float radius = 0;

  /// How far inside the edge the shape ends again.
  float thickness = 1e4f;
};

struct SpriteVertex {
  Host::Vector3 position;
  Host::Vector2 uv;

  /// Premultiplied.
  Host::Color color;
  Host::Vector2 inCutout;
  Cutout cutout;
};

/// A parallelogram in the world.
struct Sprite {
  Host::Vector3 center;
  Host::Vector3 toRightEdge;
  Host::Vector3 toTopEdge;

  /// Premultiplied.
  Host::Color color;
  Host::Rect uvs{0, 0, 1, 1};

  /// Where its upper right corner lies in the cutout.
  Host::Vector2 reach;
  Cutout cutout;
};

/// Draws all that is flat and unlit, in the order given, with one call for each change of texture.
class SpriteBatch {
 public:
  /// In place of a texture, for the plain colour. Such sprites never interrupt a batch.
  static constexpr GLuint kPlain = 0;

  SpriteBatch();

  void Begin(const View& view);
  void Add(GLuint texture, const Sprite& sprite);

  /// The corners go round the quad.
  void Add(GLuint texture, std::array<SpriteVertex, 4> corners);
  void Flush();

 private:
  GlProgram program_;
  GlBuffer buffer_;
  std::vector<SpriteVertex> vertices_;
  GLuint texture_ = kPlain;
};

}  // namespace Desktop
