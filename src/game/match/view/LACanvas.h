#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/match/view/OverlayPlacer.h"
#include "platform/engine/Canvas.h"

/// Keeps labels and markers next to the world's objects that they belong to. Its object's first two children carry the
/// world's canvas and the screen's, and are named after their `CanvasType`.
class LACanvas : public Host::Component {
 public:
  enum class CanvasType : std::int32_t { WorldCanvas, ScreenCanvas, UICanvas };
  using Node = Host::Ref<Host::SceneObject>;

  /// From the next frame on, a 2D item stands on the pixel that shows `followingPoints`, and a 3D item turns about the
  /// vertical to the line of sight. An item that is out of sight, or has lost what it follows, is scaled to nothing.
  void RegisterLayerItems(Node laNode, Node followingPoints, bool is3D);
  void WriteOffLayerItems(Node laNode);

  /// The canvas's node, under which items are hung.
  [[nodiscard]] Node GetLaNode(bool is3D) { return (is3D ? Canvas3D() : Canvas2D())->Owner(); }

  /// Empty when the child of that name is missing or has no canvas.
  [[nodiscard]] Host::Ref<Host::Canvas> GetCanvas(CanvasType type);
  [[nodiscard]] Host::Ref<Host::Canvas> Canvas3D() { return GetCanvas(CanvasType::WorldCanvas); }
  [[nodiscard]] Host::Ref<Host::Canvas> Canvas2D() { return GetCanvas(CanvasType::ScreenCanvas); }

  /// Created on first use.
  [[nodiscard]] Node GetLayerNode(const std::string& layerName, bool isWorld);

  /// Hangs `t` at the origin of a canvas, on that canvas's layer.
  void SetCanvas(const Node& t, bool isWorld) const;
  void OnOffAllLACanvas(bool isOn) const;

  // These three need a main camera.

  /// Whether `lhs` is farther from the camera.
  [[nodiscard]] static bool SortItemFunc(const Host::SceneObject& lhs, const Host::SceneObject& rhs);
  /// Places one 2D item at once, and switches it off behind the camera. Returns the point's squared distance.
  static float WorldToUIPos1(Host::SceneObject& laNode, const Host::Vector3& followingPoints);
  /// Turns one 3D item at once, and with `b` tilts it too. Returns its squared distance.
  static float FacingTheWay(Host::SceneObject& laNode, bool b);

  static void Describe(Reflect::TypeBuilder<LACanvas>& type);

  /// The first that woke, whose object outlives scene loads.
  static inline Host::Ref<LACanvas> Instance;

  /// For a screen that orders its items by distance; the placement uses neither. The first is there while a canvas is.
  static inline std::optional<std::map<Node, float>> _LayerItemDistanceTAB;
  std::map<float, Node> _LayerItemDistanceSort;
  /// The items' nodes in the order in which they are placed.
  std::vector<Node> _LayerItemObjects;

 protected:
  void OnWake() override;
  void OnFrame() override;
  void OnLateFrame() override { placer_.Apply(); }
  void OnDestroy() override { _LayerItemDistanceTAB.reset(); }

 private:
  void Rebuild();

  std::map<CanvasType, Host::Ref<Host::Canvas>> _LACanvasCache;
  std::map<std::string, Node> m_worldLayers;
  std::map<std::string, Node> m_screenLayers;

  std::map<Node, OverlayPlacer::Item> _LayerItems;
  /// `_LayerItems` has changed since the placer was given them.
  bool _IsDirty = false;
  OverlayPlacer placer_;
};
