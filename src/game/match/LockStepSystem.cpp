/*
 * Steps the match through the operation lists held by the client. An update with view frames
 * waiting runs at least one, then goes on until the backlog is down to the cushion. The view frame
 * that opens a logic frame first loads that frame's list and runs the logic group. Frame counts
 * logic frames and CurrentViewFrame counts view frames, so _Multiple converts between them.
 */
#include "game/match/LockStepSystem.h"

#include <fmt/core.h>

#include "game/shell/ClientManager.h"
#include "game/shell/GlobalData.h"
#include "platform/ecs/World.h"
#include "platform/engine/Log.h"

std::uint8_t LockStepSystem::ViewFramesPerLogicFrame(std::uint8_t syncSceneTimeMs) {
  constexpr int kShortestMs = 17;
  if (syncSceneTimeMs < kShortestMs) {
    throw ArgumentOutOfRangeError(
        "SyncSceneTime", fmt::format("A logic frame lasts at least {} ms, not {}.", kShortestMs, syncSceneTimeMs));
  }
  // Both divisions drop the remainder: 33 ms gives 1000 / 33 = 30, then 60 / 30 = 2 view frames.
  // At 16 ms the result would be 60 / 62 = 0, and OnUpdate divides by it, hence the lower limit.
  return static_cast<std::uint8_t>(60 / (1000 / syncSceneTimeMs));
}

void LockStepSystem::OnCreate() {
  Instance = this;
  _LockStepViewGroup = &GetWorld().GetOrCreateSystem<LockStepViewGroup>();
  _LockStepLogicGroup = &GetWorld().GetOrCreateSystem<LockStepLogicGroup>();
  SyncSceneTime = GlobalData::Instance().SyncSceneTime;
  _Multiple = ViewFramesPerLogicFrame(SyncSceneTime);
}

void LockStepSystem::OnStartRunning() { _ClientBase = Net::Component::ClientManager::Instance()->client(); }

void LockStepSystem::OnUpdate() {
  // A backlog up to this size is the cushion against jitter; beyond it the stepper catches up at once.
  constexpr int kCushionLogicFrames = 2;
  if (ViewFramesWaiting() <= 0) return;
  while (_ClientBase->StartUpdateFrame && !GetWorld().IsDisposed()) {
    if (_ClientBase->CurrentViewFrame % _Multiple == 0 && !BeginLogicFrame()) return;
    ++_ClientBase->CurrentViewFrame;
    _LockStepViewGroup->CustomUpdate();
    // With _Multiple at 2 the cushion is 4 view frames: a backlog of 10 runs 6 in this update, a
    // backlog of 3 runs just 1.
    if (ViewFramesWaiting() <= kCushionLogicFrames * _Multiple) return;
  }
}

void LockStepSystem::OnDestroy() {
  // A newer world may have set Instance already, and the end of an older one must not clear it.
  if (Instance == this) Instance = nullptr;
}

std::int64_t LockStepSystem::ViewFramesWaiting() const {
  // Widened before the multiplication, so the product is computed in 64 bits.
  return std::int64_t{_ClientBase->Frame} * _Multiple - _ClientBase->CurrentViewFrame;
}

// On false, OnUpdate returns before it advances CurrentViewFrame, so no view frame runs without
// its list.
bool LockStepSystem::BeginLogicFrame() {
  const std::size_t index = _ClientBase->CurrentViewFrame / _Multiple;
  if (index >= _ClientBase->Snapshots.size()) {
    Host::Log::Error("超范围!");
    _ClientBase->ClearingFrameCache();
    return false;
  }
  OperationList_ = _ClientBase->Snapshots[index];
  _LockStepLogicGroup->CustomUpdate();
  return true;
}
