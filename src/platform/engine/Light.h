#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Color.h"

namespace Host {

/// A sun: it shines along its object's forward axis, from infinitely far.
class Light : public Component {
 public:
  Color color = kWhite;
  float intensity = 0.7f;

  /// What reaches the surfaces that face away.
  Color ambient{0.4f, 0.4f, 0.4f, 1};
};

void Describe(Reflect::TypeBuilder<Light>& type);

}  // namespace Host
