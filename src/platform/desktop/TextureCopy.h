#pragma once

#include <optional>

#include "platform/desktop/Gl.h"
#include "platform/desktop/Residents.h"
#include "platform/engine/Texture.h"

namespace Desktop {

/// A texture's pixels in the driver, with their colours multiplied by their alpha.
class TextureCopy {
 public:
  /// An image that cannot be used is logged and shows as magenta.
  explicit TextureCopy(const Host::Texture& source);

  [[nodiscard]] GLuint Name() const { return texture_; }
  [[nodiscard]] bool IsOpaque() const { return opaque_; }

  /// Makes the texture, at that size, what is drawn on.
  void BecomeTarget(Host::PixelSize size, bool withDepth);

 private:
  struct Target {
    explicit Target(Host::PixelSize pixels) : size(pixels) {}

    GlFramebuffer frame;
    GlRenderbuffer depth;
    Host::PixelSize size;
  };

  void Load(ByteView file);
  void CreateTarget(Host::PixelSize size, bool withDepth);

  GlTexture texture_;
  bool opaque_ = true;
  std::optional<Target> target_;
};

using Textures = Residents<Host::Texture, TextureCopy>;

}  // namespace Desktop
