#pragma once

#include "platform/desktop/SpriteBatch.h"
#include "platform/desktop/TextureCopy.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Ribbon.h"

namespace Desktop {

/// Turns shadows, lines, trails and particles into sprites.
class EffectPainter {
 public:
  EffectPainter(SpriteBatch& batch, Textures& textures) : batch_(batch), textures_(textures) {}

  void PaintShadow(const Host::MeshRenderer& renderer);
  void Paint(const View& view, const Host::Ribbon& ribbon);
  void Paint(const View& view, const Host::ParticleEffect& effect);

 private:
  [[nodiscard]] GLuint TextureOf(const Host::Material& material);

  SpriteBatch& batch_;
  Textures& textures_;
};

}  // namespace Desktop
