/*
 * Takes a component through its stages and runs its callbacks under a guard. `Reconcile` alone
 * changes `running_`, so `OnEnable` and `OnDisable` take turns. `Destroy` just marks and queues
 * the component; `Retire` runs the last callbacks, which may need the owner, and `Release` lets go
 * of it.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace Host {

SceneObject& Component::Owner() const {
  if (owner_ == nullptr) throw NullReferenceError();
  return *owner_;
}

void Component::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Reconcile();
}

void Component::Destroy() {
  if (IsDestroyed() || std::exchange(doomed_, true)) return;
  Scene::Current().doomedComponents_.emplace_back(this);
}

Task<> Component::StartRoutine(Routine routine) {
  if (IsDestroyed()) throw NullReferenceError();
  return std::move(routine).Start(routines_);
}

void Component::Call(Callback callback) {
  Log::Guard([&] { (this->*callback)(); });
}

void Component::Wake() {
  if (stage_ != Stage::Asleep || doomed_ || !owner_->IsActiveInScene()) return;
  // While it is waking the component does not count as woken, so `SetEnabled` inside `OnWake`
  // merely records the flag, and a nested call of `Wake` returns at once.
  stage_ = Stage::Waking;
  Scene::Current().awake_.emplace_back(this);
  Call(&Component::OnWake);
  stage_ = Stage::Awake;
}

void Component::StartIfNew() {
  if (stage_ != Stage::Awake || !IsDue()) return;
  stage_ = Stage::Started;
  Call(&Component::OnStart);
}

void Component::Reconcile() {
  const bool wanted = HasWoken() && enabled_ && owner_->IsActiveInScene();
  if (wanted == running_ || (wanted && doomed_)) return;
  // Set before the callback, so that `SetEnabled(false)` inside `OnEnable` finds the component
  // running and leads to `OnDisable`.
  running_ = wanted;
  Call(wanted ? &Component::OnEnable : &Component::OnDisable);
}

void Component::Retire() {
  const bool hadWoken = HasWoken();
  // The new stage no longer counts as woken, which makes `Reconcile` disable a running component.
  // That is why the old answer is kept first, for `OnDestroy`.
  stage_ = Stage::Retired;
  Reconcile();
  if (hadWoken) Call(&Component::OnDestroy);
  routines_.StopAll();
  OwnedTasks().StopAll();
}

void Component::Release() {
  stage_ = Stage::Retired;
  owner_ = nullptr;
  EndLife();
}

}  // namespace Host
