/*
 * Keeps the register of overlay items and the canvases and layers they hang under. Registering or
 * removing an item only marks the list as changed; the next OnFrame that finds an item rebuilds
 * the placer's copy and schedules the placement, which OnLateFrame applies to the nodes. The
 * static helpers place or turn a single node at once, without the placer.
 */
#include "game/match/view/LACanvas.h"

#include "platform/engine/UiRect.h"

using Host::Camera;
using Host::Quaternion;
using Host::SceneObject;
using Host::Vector3;

namespace {

constexpr int kWorldLayer = 0;
constexpr int kScreenLayer = 5;
constexpr float kSteepestTiltDegrees = 45;

std::string_view NameOf(LACanvas::CanvasType type) {
  using enum LACanvas::CanvasType;
  return type == WorldCanvas ? "WorldCanvas" : type == ScreenCanvas ? "ScreenCanvas" : "UICanvas";
}

Vector3 FromCamera(const Vector3& point) { return point - Camera::Main()->Owner().Position(); }

}  // namespace

void LACanvas::OnWake() {
  if (!Instance) {
    Instance = this;
    Owner().KeepAcrossScenes();
  }
  _LayerItemDistanceTAB.emplace();
  // Children already in the scene count as world layers, so GetLayerNode finds them by name
  // instead of creating a second one.
  for (const Node& child : Owner().Children()) m_worldLayers[child->name] = child;
}

void LACanvas::OnFrame() {
  // With no items nothing is scheduled, so Apply has nothing to do; a pending change waits until
  // an item is registered.
  if (_LayerItems.empty()) return;
  if (std::exchange(_IsDirty, false)) Rebuild();
  if (const auto camera = Camera::Main()) placer_.Schedule(*camera);
}

void LACanvas::Rebuild() {
  // Destroyed nodes are dropped only when the list is rebuilt; until then the placer skips them.
  std::erase_if(_LayerItems, [](const auto& entry) { return !entry.first; });
  std::vector<OverlayPlacer::Item> items;
  _LayerItemObjects.clear();
  for (const auto& [node, item] : _LayerItems) {
    items.push_back(item);
    _LayerItemObjects.push_back(node);
  }
  placer_.SetItems(std::move(items));
}

void LACanvas::RegisterLayerItems(Node laNode, Node followingPoints, bool is3D) {
  if (!laNode) throw ArgumentNullError("laNode");
  // Registering a node again replaces what it follows and its kind.
  _LayerItems[laNode] = {laNode, followingPoints, is3D};
  _IsDirty = true;
}

void LACanvas::WriteOffLayerItems(Node laNode) {
  _LayerItems.erase(laNode);
  _IsDirty = true;
}

Host::Ref<Host::Canvas> LACanvas::GetCanvas(CanvasType type) {
  // An empty entry is no lasting answer: a canvas that was missing or has since been destroyed is
  // searched for again on the next call.
  auto& canvas = _LACanvasCache[type];
  if (canvas) return canvas;
  if (const Node child = Owner().Find(NameOf(type))) canvas = child->Get<Host::Canvas>();
  return canvas;
}

LACanvas::Node LACanvas::GetLayerNode(const std::string& layerName, bool isWorld) {
  Node& layer = (isWorld ? m_worldLayers : m_screenLayers)[layerName];
  if (layer) return layer;
  layer = SceneObject::Create(layerName);
  if (!isWorld) layer->Add<Host::UiRect>();
  SetCanvas(layer, isWorld);
  return layer;
}

void LACanvas::SetCanvas(const Node& t, bool isWorld) const {
  if (!t) return;
  t->layer = isWorld ? kWorldLayer : kScreenLayer;
  t->SetParent(&Owner().Child(isWorld ? 0 : 1));
  t->SetLocalScale(Host::kOne);
  t->SetLocalPosition({});
}

void LACanvas::OnOffAllLACanvas(bool isOn) const {
  // Inactive canvases have to be found too, or those switched off could not be switched on again.
  for (const auto& canvas : Owner().GetAllInTree<Host::Canvas>(Host::Search::IncludeInactive)) {
    canvas->Owner().SetActive(isOn);
  }
}

bool LACanvas::SortItemFunc(const SceneObject& lhs, const SceneObject& rhs) {
  // Sorts from far to near, so nearer items come last. Squares suffice for comparing: distances 5
  // and 3 give 25 > 9.
  return LengthSquared(FromCamera(lhs.Position())) > LengthSquared(FromCamera(rhs.Position()));
}

float LACanvas::WorldToUIPos1(SceneObject& laNode, const Vector3& followingPoints) {
  const Vector3 onScreen = Camera::Main()->WorldToScreen(followingPoints);
  const bool isAhead = onScreen.z > 0;
  // A point in the camera's own plane has no pixel.
  if (onScreen.z != 0) laNode.SetPosition({onScreen.x, onScreen.y, 0});
  laNode.SetActive(isAhead);
  return LengthSquared(FromCamera(followingPoints));
}

float LACanvas::FacingTheWay(SceneObject& laNode, bool b) {
  const Vector3 sight = FromCamera(laNode.Position());
  const Vector3 angles = Quaternion::LookRotation(Normalized(sight)).ToEuler();
  const float cameraPitch = Camera::Main()->Owner().Rotation().ToEuler().x;
  // With the camera pitched 30 degrees the item takes the pitch of its own line of sight; at 45 or
  // more it takes a fixed 45.
  const float tilt = cameraPitch < kSteepestTiltDegrees ? angles.x : kSteepestTiltDegrees;
  laNode.SetRotation(Quaternion::FromEuler({b ? tilt : 0, angles.y, 0}));
  return LengthSquared(sight);
}
