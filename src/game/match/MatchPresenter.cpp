/*
 * Keeps the current presenter in a function-local static that starts as the silent base class;
 * SetCurrent refuses null, so Current can dereference it unchecked.
 */
#include "game/match/MatchPresenter.h"

namespace {

std::unique_ptr<MatchPresenter>& Slot() {
  static auto presenter = std::make_unique<MatchPresenter>();
  return presenter;
}

}  // namespace

MatchPresenter& MatchPresenter::Current() { return *Slot(); }

void MatchPresenter::SetCurrent(std::unique_ptr<MatchPresenter> presenter) {
  if (!presenter) throw ArgumentNullError("presenter");
  // Destroys the former presenter, so a reference from Current must not be kept across this call.
  Slot() = std::move(presenter);
}

Host::Task<> MatchPresenter::AddLocalMarkers(Host::Ref<Host::SceneObject>, Host::Ref<Host::SceneObject>) { co_return; }

Host::Task<> MatchPresenter::LoadSkins(TolkServer::Models::RoomPlayerInfos) { co_return; }
