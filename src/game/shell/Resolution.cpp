/*
 * Fits the game's wide picture to the display, limited by either its width or its height.
 */
#include "game/shell/Resolution.h"

#include "platform/base/FloatToInt.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Screen.h"

namespace {

constexpr float kAspectWidth = 3641;
constexpr float kAspectHeight = 884;

float WidthFor(int height) { return static_cast<float>(height) * kAspectWidth / kAspectHeight; }

}  // namespace

void Resolution::SetResolution() {
  Host::Screen& screen = Host::Screen::Current();
  const auto displayWidth = static_cast<float>(screen.displaySize.width);
  // With the window and display both 1920 by 1080, full height would need a width of about 4448,
  // so the height becomes 466 and the width 1919.
  const int height = WidthFor(screen.size.height) > displayWidth
                         ? FloatToInt(displayWidth * kAspectHeight / kAspectWidth)
                         : screen.displaySize.height;
  screen.SetResolution({FloatToInt(WidthFor(height)), height}, /*wantFullScreen=*/true);
}

void Describe(Reflect::TypeBuilder<Resolution>& type) { type.LiveClass("Resolution").Base<Host::Component>(); }
