#pragma once

#include "platform/base/Bytes.h"
#include "platform/engine/Screen.h"
#include "platform/reflect/Describe.h"

namespace Host {

/// A picture. Its pixels are the back end's, which keeps them for as long as the texture lives.
struct Texture {
  Texture() = default;
  explicit Texture(Bytes imageFile) : file(std::move(imageFile)) {}
  virtual ~Texture() = default;

  /// An image file as it is stored, for the back end to decode.
  Bytes file;
};

/// A picture that a camera draws.
struct RenderTexture : Texture {
  RenderTexture(int width, int height, int depth) : size{width, height}, depthBits(depth) {}

  PixelSize size;

  /// The least that the depth buffer must have; 0 for none.
  int depthBits;
};

void Describe(Reflect::TypeBuilder<Texture>& type);
void Describe(Reflect::TypeBuilder<RenderTexture>& type);

}  // namespace Host
