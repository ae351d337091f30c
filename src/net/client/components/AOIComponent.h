#pragma once

#include "net/client/components/GridManager.h"
#include "net/client/components/SingleCase.h"
#include "platform/engine/Overlay.h"

namespace Net::AOI {

/// The scene's area-of-interest grid, whose pending moves it applies every frame.
class AOIComponent : public Component::SingleCase<AOIComponent>, public Host::OverlaySource {
 public:
  void DrawOverlay(std::vector<Host::WireBox>& boxes) override;

  GridManager gridManager;
  float xPos = -100;
  float zPos = -100;
  std::uint32_t xMax = 100;
  std::uint32_t zMax = 100;
  int width = 20;
  int height = 20;

  /// Set by a tool to have the grid rebuilt before it is next drawn.
  bool EditInit = false;

 protected:
  void OnWake() override { Build(); }
  void OnFrame() override { gridManager.UpdateHandler(); }

 private:
  void Build() { gridManager.Init(xPos, zPos, xMax, zMax, width, height); }
};

void Describe(Reflect::TypeBuilder<AOIComponent>& type);

}  // namespace Net::AOI
