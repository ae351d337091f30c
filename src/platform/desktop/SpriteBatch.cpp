/*
 * Collects quads as triangles and draws as many as it can in one call. A round is `Begin` with a
 * view, then the `Add` calls, then `Flush`; quads still waiting at the next `Begin` would be drawn
 * with that view's matrix.
 */
#include "platform/desktop/SpriteBatch.h"

namespace Desktop {
namespace {

using namespace Host;

constexpr std::array<VertexAttribute, 5> kSpriteAttributes{
    {{"position", 3}, {"uv", 2}, {"color", 4}, {"inCutout", 2}, {"cutout", 4}}};

/// Tells the shader to leave the texture out.
constexpr Vector2 kNoTexel{-2, -2};

constexpr const char* kSpriteVertexShader = R"(
attribute vec3 position;
attribute vec2 uv, inCutout;
attribute vec4 color, cutout;
uniform mat4 worldToClip;
varying vec4 points, tint, shape;
void main() {
  points = vec4(uv, inCutout);
  tint = color;
  shape = cutout;
  gl_Position = worldToClip * vec4(position, 1.0);
})";

// `shape` holds half the width, half the height, the corner radius and the thickness. With (50,
// 20, 8, 3), the depth is 8 + 12 = 20 at the centre and 8 - 8 = 0 at the right edge, where the
// cover is a half. Depths beyond 3 fade out, which leaves an outline.
constexpr const char* kSpriteFragmentShader = R"(
precision highp float;
uniform sampler2D picture;
varying vec4 points, tint, shape;
void main() {
  vec2 corner = abs(points.zw) - shape.xy + shape.z;
  float depth = shape.z - length(max(corner, 0.0)) - min(max(corner.x, corner.y), 0.0);
  float cover = smoothstep(-0.5, 0.5, min(depth, shape.w - depth));
  gl_FragColor = tint * cover * (points.x < -1.0 ? vec4(1.0) : texture2D(picture, points.xy));
})";

}  // namespace

SpriteBatch::SpriteBatch() : program_(kSpriteVertexShader, kSpriteFragmentShader, kSpriteAttributes) {}

void SpriteBatch::Begin(const View& view) {
  program_.Use();
  // The layout stays tied to the buffer, which `Flush` fills later.
  program_.ReadFrom(buffer_);
  glUniformMatrix4fv(program_.Uniform("worldToClip"), 1, GL_FALSE, view.worldToClip.elements.data());
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
}

void SpriteBatch::Add(GLuint texture, const Sprite& sprite) {
  // `side` is -1 or 1 each way, so the edge vectors are half the sprite's extent and the cutout is
  // measured from its centre.
  const auto corner = [&](const Vector2& side) {
    return SpriteVertex{sprite.center + sprite.toRightEdge * side.x + sprite.toTopEdge * side.y,
                        sprite.uvs.Center() + sprite.uvs.Size() * side / 2, sprite.color, sprite.reach * side,
                        sprite.cutout};
  };
  Add(texture, {corner({-1, -1}), corner({-1, 1}), corner({1, 1}), corner({1, -1})});
}

void SpriteBatch::Add(GLuint texture, std::array<SpriteVertex, 4> corners) {
  if (texture == kPlain) {
    for (SpriteVertex& corner : corners) corner.uv = kNoTexel;
  } else {
    // Plain quads go along with any texture, so the order A, plain, A, B takes two draws, parted
    // at B.
    if (texture_ != kPlain && texture_ != texture) Flush();
    texture_ = texture;
  }
  // OpenGL ES 2 has no quads, so two triangles share the diagonal from corner 0 to corner 2.
  for (const int index : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[index]);
}

void SpriteBatch::Flush() {
  if (vertices_.empty()) return;
  // Bound just before drawing, because storing a new glyph between two `Add` calls binds the
  // atlas.
  glBindTexture(GL_TEXTURE_2D, texture_);
  FillBuffer<SpriteVertex>(GL_ARRAY_BUFFER, buffer_, vertices_, GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  vertices_.clear();
  texture_ = kPlain;
}

}  // namespace Desktop
