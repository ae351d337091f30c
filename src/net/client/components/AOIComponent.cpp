/*
 * Draws the grid's cells as flat cyan boxes at height 0, after a rebuild if one was asked for.
 */
#include "net/client/components/AOIComponent.h"

#include "net/protocol/Color.h"

namespace Net::AOI {

void AOIComponent::DrawOverlay(std::vector<Host::WireBox>& boxes) {
  if (std::exchange(EditInit, false)) Build();
  const Host::Color cyan = Color::cyan().ToHost();
  for (const auto& cell : gridManager.grids) {
    const Rect& rect = cell->rect;
    // A rect's y is the world's z.
    boxes.push_back({{rect.center().x, 0, rect.center().y}, {rect.width(), 0, rect.height()}, cyan});
  }
}

}  // namespace Net::AOI
