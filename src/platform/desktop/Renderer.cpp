/*
 * Draws a frame: it gathers what is running once, films that with each camera, into a texture or a
 * part of the area, and lays the screen canvases over the result. In a camera's view the meshes
 * come first, and the sprites are then tested against their depth. GL's state carries over from
 * step to step, so the order matters.
 */
#include "platform/desktop/Renderer.h"

#include "platform/engine/Scene.h"

namespace Desktop {
namespace {

using namespace Host;

/// A camera's texture gets at most this many times the screen's pixels each way. More would take time, and shimmer
/// when it is shown smaller.
constexpr int kMostOversampling = 2;

// The edges are rounded, not the sizes, so that neighbours meet: the halves of 101 pixels run from
// 0 to 51 and from 51 to 101. Fractions are held between 0 and 1.
Letterbox PartOf(const Letterbox& area, const Rect& fractions) {
  const auto pixels = [](float fraction, int whole) {
    return static_cast<int>(std::lround(std::fmin(std::fmax(fraction, 0), 1) * static_cast<float>(whole)));
  };
  const int left = pixels(fractions.XMin(), area.size.width);
  const int bottom = pixels(fractions.YMin(), area.size.height);
  return {area.left + left,
          area.bottom + bottom,
          {pixels(fractions.XMax(), area.size.width) - left, pixels(fractions.YMax(), area.size.height) - bottom}};
}

void Confine(const Letterbox& area) {
  glViewport(area.left, area.bottom, area.size.width, area.size.height);
  glScissor(area.left, area.bottom, area.size.width, area.size.height);
  // `glClear` ignores the viewport but keeps to the scissor; without it a camera would wipe the
  // whole target.
  glEnable(GL_SCISSOR_TEST);
}

void Clear(const Color& color) {
  glClearColor(color.r, color.g, color.b, color.a);
  // Blended meshes and sprites leave depth writes off, and `glClear` would then skip the depth
  // buffer.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

struct Renderer::Cast {
  std::vector<Ref<MeshRenderer>> meshes = Scene::Current().FindRunning<MeshRenderer>();
  std::vector<Ref<Ribbon>> ribbons = Scene::Current().FindRunning<Ribbon>();
  std::vector<Ref<ParticleEffect>> particles = Scene::Current().FindRunning<ParticleEffect>();
  std::vector<Ref<Canvas>> canvases = Canvas::InDrawOrder();
};

void Renderer::Draw(const Letterbox& area) {
  textures_.DropUnused();
  meshes_.DropUnused();
  canvases_.MakeRoom();
  // Suits premultiplied colours: the source is added as it is, and its alpha only dims what lies
  // behind.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The last frame's scissor would keep the bars around the area from being cleared.
  glDisable(GL_SCISSOR_TEST);
  Clear(kBlack);

  const Cast cast;
  for (const auto& camera : Camera::InDrawOrder()) {
    Film(*camera, PartOf(camera->target ? AimAt(camera->target, area.size) : area, camera->viewport), cast);
    // Back to the default framebuffer, for the next camera without a target and for the screen
    // canvases.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  PaintScreenCanvases(area, cast);
}

Picture Renderer::Capture(const Letterbox& area) {
  Draw(area);
  const auto [width, height] = area.size;
  Picture picture{area.size, std::vector<Color32>(static_cast<std::size_t>(width) * height)};
  // GL returns the bottom row first, as `Picture` keeps them.
  glReadPixels(area.left, area.bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
  for (Color32& pixel : picture.pixels) pixel.a = 255;
  return picture;
}

Letterbox Renderer::AimAt(const std::shared_ptr<RenderTexture>& target, PixelSize screen) {
  // At least one pixel each way, since `Fit` divides by this shape.
  const PixelSize wanted{std::max(target->size.width, 1), std::max(target->size.height, 1)};
  const PixelSize room{std::min(wanted.width, screen.width * kMostOversampling),
                       std::min(wanted.height, screen.height * kMostOversampling)};
  // A target of 4096 by 4096 on a screen of 1280 by 720 has room for 2560 by 1440, and becomes
  // 1440 by 1440.
  const PixelSize size = Letterbox::Fit(wanted, room).size;
  textures_.Of(target).BecomeTarget(size, target->depthBits > 0);
  return {.size = size};
}

void Renderer::Film(const Camera& camera, const Letterbox& area, const Cast& cast) {
  // A viewport whose edges are the wrong way round ends up here too, with a negative size.
  if (area.size.width <= 0 || area.size.height <= 0) return;
  const View view = View::Through(camera, area.size.ToVector());
  Confine(area);
  Clear(Premultiplied(camera.background));
  glEnable(GL_DEPTH_TEST);
  meshes_.Paint(view, cast.meshes);
  PaintSprites(view, cast);
}

void Renderer::PaintSprites(const View& view, const Cast& cast) {
  // Has to follow the meshes, which switch programs and vertex layouts. The batch writes no depth,
  // so of two overlapping sprites the one added later lies on top.
  batch_.Begin(view);
  for (const auto& mesh : cast.meshes) {
    if (view.Sees(*mesh)) effects_.PaintShadow(*mesh);
  }
  for (const auto& ribbon : cast.ribbons) {
    if (view.Sees(*ribbon)) effects_.Paint(view, *ribbon);
  }
  for (const auto& particles : cast.particles) {
    if (view.Sees(*particles)) effects_.Paint(view, *particles);
  }
  for (const auto& canvas : cast.canvases) {
    if (!canvas->IsOnScreen()) canvases_.Paint(view, *canvas);
  }
  batch_.Flush();
}

void Renderer::PaintScreenCanvases(const Letterbox& area, const Cast& cast) {
  const View view = View::OfScreen(area.size.ToVector());
  Confine(area);
  // Keeps what the cameras drew from hiding the canvases; `Film` turns the test on again.
  glDisable(GL_DEPTH_TEST);
  batch_.Begin(view);
  for (const auto& canvas : cast.canvases) {
    if (canvas->IsOnScreen()) canvases_.Paint(view, *canvas);
  }
  batch_.Flush();
}

}  // namespace Desktop
