#pragma once

#include <memory>
#include <vector>

#include "platform/ecs/JobHandle.h"
#include "platform/engine/Camera.h"

/// Works out, on the thread pool, where the overlay's items belong. The scene is not safe for other threads while the
/// frame goes on, so the job that reads it is waited for, and the other works on copies that `Apply` carries back.
class OverlayPlacer {
 public:
  struct Item {
    Host::Ref<Host::SceneObject> node;
    Host::Ref<Host::SceneObject> following;
    bool is3D = false;
  };

  OverlayPlacer() = default;
  OverlayPlacer(const OverlayPlacer&) = delete;
  OverlayPlacer& operator=(const OverlayPlacer&) = delete;
  ~OverlayPlacer() { _PendingJob.Complete(); }

  /// Drops any placements that have not been applied.
  void SetItems(std::vector<Item> items);

  void Schedule(const Host::Camera& camera);

  /// Waits for the placements of the last `Schedule`, and gives them to the items' nodes.
  void Apply();

 private:
  struct Placement {
    bool isShown = false;
    Host::Vector2 pixel;
    float yawDegrees = 0;
  };

  struct InitFollowingPointss;
  struct WorldToUIPos;

  static void Place(const Item& item, const Placement& placement);

  // One element of each for every item.
  std::vector<Item> items_;
  std::vector<Host::Vector3> _FollowingPointss;
  std::vector<Placement> placements_;

  Ecs::JobHandle _PendingJob;
  bool isScheduled_ = false;
};
