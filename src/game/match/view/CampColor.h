#pragma once

#include "game/shell/Camps.h"
#include "platform/math/Color.h"

/// Of the camp's markers and name labels.
[[nodiscard]] inline Host::Color ColorOf(Camps camp) {
  return camp == Camps::红方 ? Host::ToColor({255, 150, 150, 255}) : Host::ToColor({150, 150, 255, 255});
}
