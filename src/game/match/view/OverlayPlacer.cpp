/*
 * Places the overlay's items in two jobs. The first copies the followed nodes' positions and is
 * waited for; the second turns those copies into pixels or yaw angles while the frame goes on.
 * Apply then waits for it and writes the results to the nodes. The jobs refer to the member
 * vectors, so these must not be resized while one is running.
 */
#include "game/match/view/OverlayPlacer.h"

#include <span>

using Host::Quaternion;
using Host::Vector2;
using Host::Vector3;

struct OverlayPlacer::InitFollowingPointss {
  void operator()(std::size_t i) const {
    // An item that follows nothing keeps its old point, which does no harm because Place hides it.
    if (items[i].following) FollowingPointss[i] = items[i].following->Position();
  }

  std::span<const Item> items;
  std::span<Vector3> FollowingPointss;
};

// Each index writes only its own placement, so the items can be worked out in parallel.
struct OverlayPlacer::WorldToUIPos {
  void operator()(std::size_t i) const {
    placements[i] = items[i].is3D ? InWorld(FollowingPointss[i]) : OnScreen(FollowingPointss[i]);
  }

  [[nodiscard]] Placement InWorld(const Vector3& point) const {
    return {.isShown = true, .yawDegrees = Quaternion::LookRotation(Normalized(point - _Camerapos)).ToEuler().y};
  }

  [[nodiscard]] Placement OnScreen(const Vector3& point) const {
    // Points behind the camera must go before the projection, whose division by a negative depth
    // would mirror them onto the screen.
    if (Dot(point - _Camerapos, _CameraForward) < 0) return {};
    const Vector3 device = _CullingMatrix.TransformPoint(point);
    // Maps device coordinates from -1 to 1 onto the camera's rectangle: on 1920 by 1080 pixels
    // from the origin, (0, 0.5) becomes (960, 810).
    const Vector2 pixel = _PixelRect.Min() + Vector2{device.x + 1, device.y + 1} * _PixelRect.Size() * 0.5F;
    return {.isShown = _PixelRect.Contains(pixel), .pixel = pixel};
  }

  std::span<const Item> items;
  std::span<const Vector3> FollowingPointss;
  std::span<Placement> placements;
  Host::Matrix4 _CullingMatrix;
  Host::Rect _PixelRect;
  Vector3 _Camerapos;
  Vector3 _CameraForward;
};

void OverlayPlacer::SetItems(std::vector<Item> items) {
  // The job may still be using the vectors that are replaced below.
  _PendingJob.Complete();
  isScheduled_ = false;
  items_ = std::move(items);
  _FollowingPointss.assign(items_.size(), {});
  placements_.assign(items_.size(), {});
}

void OverlayPlacer::Schedule(const Host::Camera& camera) {
  Ecs::JobHandle::ScheduleFor(items_.size(), InitFollowingPointss{items_, _FollowingPointss}, _PendingJob).Complete();
  // The camera's values are copied into the job, which therefore never touches the camera itself.
  const WorldToUIPos job{.items = items_,
                         .FollowingPointss = _FollowingPointss,
                         .placements = placements_,
                         ._CullingMatrix = camera.ViewProjection(),
                         ._PixelRect = camera.PixelRect(),
                         ._Camerapos = camera.Owner().Position(),
                         ._CameraForward = camera.Owner().Forward()};
  _PendingJob = Ecs::JobHandle::ScheduleFor(items_.size(), job);
  isScheduled_ = true;
}

void OverlayPlacer::Apply() {
  // Without a new Schedule the nodes are left as they are.
  if (!std::exchange(isScheduled_, false)) return;
  _PendingJob.Complete();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].node) Place(items_[i], placements_[i]);
  }
}

void OverlayPlacer::Place(const Item& item, const Placement& placement) {
  Host::SceneObject& node = *item.node;
  // The followed node may have gone since the job was scheduled, so it is checked again here.
  const bool isShown = placement.isShown && item.following;
  node.SetLocalScale(isShown ? Host::kOne : Vector3());
  if (!isShown) return;
  if (item.is3D) {
    const Vector3 position = node.Position();
    node.SetRotation(Quaternion::FromEuler({0, placement.yawDegrees, 0}));
    node.SetPosition({position.x, position.y, 0});
  } else {
    node.SetPosition({placement.pixel.x, placement.pixel.y, 0});
  }
}
