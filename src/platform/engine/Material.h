#pragma once

#include <memory>

#include "platform/engine/Texture.h"
#include "platform/math/Color.h"

namespace Host {

/// How a surface looks. Each renderer has its own copy.
struct Material {
  /// Multiplies the texture and the vertex colours. An alpha below 1 lets what is behind show through.
  Color color = kWhite;
  std::shared_ptr<Texture> texture;
  bool lit = true;

  /// Adds its light to what is behind, as a glow does.
  bool additive = false;
};

void Describe(Reflect::TypeBuilder<Material>& type);

}  // namespace Host
