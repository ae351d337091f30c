/*
 * Paints the meshes that a view sees: it makes an `Item` of each, sorts the items, then draws them
 * with the plain or the textured program. Light, camera, pose and material reach the shaders as
 * uniforms, which GL writes to the program in use, so `Use` has to come before them. The caller
 * turns on depth testing and sets the blend function beforehand.
 */
#include "platform/desktop/MeshPainter.h"

#include <algorithm>
#include <array>

#include "platform/desktop/SpriteBatch.h"
#include "platform/engine/Light.h"
#include "platform/engine/Scene.h"

namespace Desktop {
namespace {

using namespace Host;

struct Vertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
  Color color;
};

// Must follow `Vertex` member for member: 3 + 3 + 2 + 4 floats make 48 bytes, with no padding
// between.
constexpr std::array<VertexAttribute, 4> kAttributes{{{"position", 3}, {"normal", 3}, {"uv", 2}, {"color", 4}}};

// Light is worked out for each vertex, which a software renderer does far faster than for each pixel. The ambient
// light comes more from the sky than from the ground, so that the unlit side of a ball is still round.
constexpr const char* kVertexShader = R"(
attribute vec3 position, normal;
attribute vec2 uv;
attribute vec4 color;
uniform mat4 worldToClip, toWorld;
uniform mat3 normalToWorld;
uniform vec3 toSun, halfway, sun, ambient;
uniform vec4 tint;
uniform float lit;
varying vec2 texel;
varying vec4 shade;
void main() {
  vec3 n = normalize(normalToWorld * normal);
  vec3 light = ambient * (0.8 + 0.2 * n.y) + sun * max(dot(n, toSun), 0.0);
  vec3 gleam = sun * 0.6 * pow(max(dot(n, halfway), 0.001), 48.0);
  shade = vec4(mix(tint.rgb * color.rgb, tint.rgb * color.rgb * light + gleam * tint.a, lit), tint.a) * color.a;
  texel = uv;
  gl_Position = worldToClip * (toWorld * vec4(position, 1.0));
})";

constexpr const char* kPlainShader = R"(
precision mediump float;
varying vec4 shade;
void main() { gl_FragColor = shade; })";

// `picture` is not set here and so stays at 0, where GL starts it: the texture unit that
// `glBindTexture` reaches by default.
constexpr const char* kTexturedShader = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 texel;
varying vec4 shade;
void main() { gl_FragColor = shade * texture2D(picture, texel); })";

// Normals, uvs and colours may be missing or too few; the vertices left over get an upward normal,
// a zero uv and white.
std::vector<Vertex> Interleave(const Mesh& mesh) {
  std::vector<Vertex> vertices;
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    vertices.push_back({mesh.vertices[i], i < mesh.normals.size() ? mesh.normals[i] : kUp,
                        i < mesh.uvs.size() ? mesh.uvs[i] : Vector2{},
                        i < mesh.colors.size() ? mesh.colors[i] : kWhite});
  }
  return vertices;
}

void SetUp(const GlProgram& program, const View& view) {
  const auto set = [&](const char* name, const Vector3& v) { glUniform3f(program.Uniform(name), v.x, v.y, v.z); };
  const auto rgb = [](const Color& color) { return Vector3{color.r, color.g, color.b}; };
  const auto lights = Scene::Current().FindRunning<Light>();
  const Light* light = lights.empty() ? nullptr : lights.front().Get();
  const Vector3 toSun = light != nullptr ? -light->Owner().Forward() : kUp;
  program.Use();
  glUniformMatrix4fv(program.Uniform("worldToClip"), 1, GL_FALSE, view.worldToClip.elements.data());
  set("toSun", toSun);
  set("halfway", Normalized(toSun - view.forward));
  set("sun", light != nullptr ? rgb(light->color) * light->intensity : Vector3{});
  set("ambient", light != nullptr ? rgb(light->ambient) : kOne);
}

// Normals go through the cross products of the transformed axes. If x alone is doubled, these are
// 1, 2 and 2 long, so the normal (1, 1, 0) comes out along (1, 2, 0), as the stretched surface
// needs. The shader's `normalize` evens out the length.
void SetPose(const GlProgram& program, const Matrix4& toWorld) {
  const Vector3 x = toWorld.TransformVector(kRight);
  const Vector3 y = toWorld.TransformVector(kUp);
  const Vector3 z = toWorld.TransformVector(kForward);
  const float handedness = Dot(Cross(x, y), z) < 0 ? -1 : 1;
  // These keep a normal upright on its surface however unevenly that is scaled.
  const std::array cofactors{Cross(y, z) * handedness, Cross(z, x) * handedness, Cross(x, y) * handedness};
  glUniformMatrix4fv(program.Uniform("toWorld"), 1, GL_FALSE, toWorld.elements.data());
  glUniformMatrix3fv(program.Uniform("normalToWorld"), 1, GL_FALSE, &cofactors[0].x);
  // A mirrored pose turns clockwise triangles counterclockwise; without this, culling would remove
  // the near sides and keep the far ones.
  glFrontFace(handedness > 0 ? GL_CW : GL_CCW);
}

}  // namespace

// Runs when the mesh is first needed, and the copy is kept, so later changes to the mesh do not
// reach it. A mesh without colours counts as opaque, which agrees with the white from
// `Interleave`.
MeshPainter::MeshCopy::MeshCopy(const Mesh& mesh)
    : indexCount(static_cast<GLsizei>(mesh.indices.size())),
      opaque(std::ranges::all_of(mesh.colors, [](const Color& color) { return color.a >= 1; })) {
  FillBuffer<Vertex>(GL_ARRAY_BUFFER, vertices, Interleave(mesh), GL_STATIC_DRAW);
  FillBuffer<std::uint32_t>(GL_ELEMENT_ARRAY_BUFFER, indices, mesh.indices, GL_STATIC_DRAW);
}

MeshPainter::MeshPainter(Textures& textures)
    : textures_(textures),
      plain_(kVertexShader, kPlainShader, kAttributes),
      textured_(kVertexShader, kTexturedShader, kAttributes) {}

void MeshPainter::Paint(const View& view, const std::vector<Ref<MeshRenderer>>& renderers) {
  std::vector<Item> items;
  for (const auto& renderer : renderers) {
    if (renderer->mesh && view.Sees(*renderer)) items.push_back(ItemOf(view, *renderer));
  }
  // A NaN compares false with every number, which would break the ordering that the sort relies
  // on.
  std::erase_if(items, [](const Item& item) { return std::isnan(item.distance); });
  // Solid meshes at 2 and 5 and blended ones at 3 and 7 get the keys (false, 2), (false, 5),
  // (true, -7) and (true, -3), and are drawn in that order. Equal keys keep the order of
  // `renderers`.
  std::ranges::stable_sort(items, {}, [](const Item& item) {
    return std::pair(item.blended, item.blended ? -item.distance : item.distance);
  });
  SetUp(plain_, view);
  SetUp(textured_, view);
  glEnable(GL_CULL_FACE);
  for (const Item& item : items) Draw(item);
}

MeshPainter::Item MeshPainter::ItemOf(const View& view, const MeshRenderer& renderer) {
  const Material& material = renderer.material;
  // One translucent vertex is enough to have the whole mesh blended.
  const bool opaque = material.color.a >= 1 && !material.additive && meshes_.Of(renderer.mesh).opaque &&
                      (!material.texture || textures_.Of(material.texture).IsOpaque());
  const Matrix4 toWorld = renderer.Owner().WorldMatrix();
  // The distance is that of the mesh's origin, measured along the view's direction.
  return {&renderer, toWorld, !opaque, Dot(toWorld.TransformPoint({}) - view.eye, view.forward)};
}

void MeshPainter::SetMaterial(const GlProgram& program, const Material& material) {
  const Color tint = Premultiplied(material.color, material.additive);
  glUniform4f(program.Uniform("tint"), tint.r, tint.g, tint.b, tint.a);
  glUniform1f(program.Uniform("lit"), material.lit ? 1 : 0);
  if (material.texture) glBindTexture(GL_TEXTURE_2D, textures_.Of(material.texture).Name());
}

void MeshPainter::Draw(const Item& item) {
  const MeshCopy& mesh = meshes_.Of(item.renderer->mesh);
  item.blended ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
  // Blended meshes are still tested against the solid ones' depth but leave none of their own, so
  // they do not hide what is drawn after them.
  glDepthMask(item.blended ? GL_FALSE : GL_TRUE);
  const GlProgram& program = item.renderer->material.texture ? textured_ : plain_;
  program.Use();
  SetPose(program, item.toWorld);
  SetMaterial(program, item.renderer->material);
  program.ReadFrom(mesh.vertices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
  glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace Desktop
