#pragma once

#include "platform/base/Event.h"
#include "platform/engine/Service.h"
#include "platform/math/Vector.h"

namespace Host {

struct PixelSize {
  int width = 0;
  int height = 0;

  [[nodiscard]] Vector2 ToVector() const { return {static_cast<float>(width), static_cast<float>(height)}; }

  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

/// The picture that cameras and canvases fill, whether or not anything shows it.
class Screen : public Service<Screen> {
 public:
  /// Takes effect at once. A back end that cannot give that size then writes what it has into `size`.
  void SetResolution(PixelSize wanted, bool wantFullScreen) {
    if (wanted.width <= 0 || wanted.height <= 0) throw ArgumentOutOfRangeError("wanted");
    size = wanted;
    fullScreen = wantFullScreen;
    ResolutionRequested(wanted);
  }

  PixelSize size{1280, 720};

  /// The native mode of the display.
  PixelSize displaySize{1280, 720};
  bool fullScreen = false;

  Event<PixelSize> ResolutionRequested;
};

}  // namespace Host
