#include "platform/desktop/EffectPainter.h"

#include <algorithm>

namespace Desktop {
namespace {

using namespace Host;

/// Fades from the centre to nothing at a distance of 1.
constexpr Cutout kSoftSpot{.halfSize = {0.5f, 0.5f}, .radius = 0.5f};

/// Solid for a third of the way to its rim, which is at 1.5.
constexpr Cutout kShadowSpot{.halfSize = {1, 1}, .radius = 1};

/// Clear of what is painted on the ground.
constexpr float kShadowLift = 0.06f;

/// The height at which a shadow has faded to a half.
constexpr float kShadowHalfHeight = 12;

/// How far along the path each point lies, from 0 to 1. Empty for a path of no length.
std::vector<float> FractionsAlong(const std::vector<Vector3>& path) {
  std::vector<float> along{0};
  for (std::size_t i = 1; i < path.size(); ++i) along.push_back(along.back() + Distance(path[i - 1], path[i]));
  const float length = along.back();
  for (float& distance : along) distance /= length;
  return length > kTinyLength ? along : std::vector<float>();
}

/// The two edges of a ribbon at one point, with room for them to fade out.
std::array<SpriteVertex, 2> CrossSection(const View& view, const Ribbon& ribbon, const Vector3& point,
                                         const Vector3& heading, float along) {
  const bool parallel = view.camera->orthographicHalfHeight > 0;
  const Vector3 side = Normalized(Cross(heading, parallel ? view.forward : point - view.eye));
  const float pixelsPerUnit = std::max(view.PixelsPerUnit(point), 1.0f);
  const float halfPixels = ribbon.width * ribbon.widthCurve.At(along) * pixelsPerUnit / 2;
  const Color color = Premultiplied(ribbon.colorGradient.At(along) * ribbon.material.color, ribbon.material.additive);
  const auto edge = [&](float sign) {
    const float reach = sign * (halfPixels + 0.5f);
    return SpriteVertex{
        point + side * (reach / pixelsPerUnit), {along, (sign + 1) / 2}, color, {0, reach}, {{1, halfPixels}}};
  };
  return {edge(-1), edge(1)};
}

}  // namespace

void EffectPainter::PaintShadow(const MeshRenderer& renderer) {
  if (renderer.shadow <= 0) return;
  const Matrix4 toWorld = renderer.Owner().WorldMatrix();
  const Vector3 center = toWorld.TransformPoint({});
  if (center.y < 0) return;
  const float radius = Length(toWorld.TransformVector(kRight)) * 0.8f;
  batch_.Add(SpriteBatch::kPlain, {.center = {center.x, kShadowLift, center.z},
                                   .toRightEdge = kRight * radius,
                                   .toTopEdge = kForward * radius,
                                   .color = kBlack * (renderer.shadow / (1 + center.y / kShadowHalfHeight)),
                                   .reach = {1.5f, 1.5f},
                                   .cutout = kShadowSpot});
}

void EffectPainter::Paint(const View& view, const Ribbon& ribbon) {
  const std::vector<Vector3> path = ribbon.Path();
  const std::vector<float> along = FractionsAlong(path);
  std::array<SpriteVertex, 2> last;
  for (std::size_t i = 0; i < along.size(); ++i) {
    const Vector3 heading = path[std::min(i + 1, path.size() - 1)] - path[i > 0 ? i - 1 : 0];
    const auto next = CrossSection(view, ribbon, path[i], heading, along[i]);
    if (i > 0) batch_.Add(TextureOf(ribbon.material), {last[0], last[1], next[1], next[0]});
    last = next;
  }
}

void EffectPainter::Paint(const View& view, const ParticleEffect& effect) {
  const Material& material = effect.material;
  const GLuint texture = TextureOf(material);
  for (const ParticleSprite& particle : effect.Sprites()) {
    batch_.Add(texture, {.center = particle.position,
                         .toRightEdge = view.right * (particle.size / 2),
                         .toTopEdge = view.up * (particle.size / 2),
                         .color = Premultiplied(particle.color * material.color, material.additive),
                         .reach = material.texture ? Vector2{} : Vector2{1, 1},
                         .cutout = kSoftSpot});
  }
}

GLuint EffectPainter::TextureOf(const Material& material) {
  return material.texture ? textures_.Of(material.texture).Name() : SpriteBatch::kPlain;
}

}  // namespace Desktop
