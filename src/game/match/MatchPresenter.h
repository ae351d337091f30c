#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "game/shell/Camps.h"
#include "net/protocol/Models.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Task.h"

/// All that the rules ask of cameras, skins, markers and sound. Nothing comes back through it, so a client computes the
/// same match whatever it shows. This class shows nothing, which suits a replay; the game uses `ScenePresenter`.
class MatchPresenter : public Host::TaskOwner {
 public:
  virtual ~MatchPresenter() = default;

  /// The presenter of the match that `InitECS::Init` began last.
  [[nodiscard]] static MatchPresenter& Current();
  static void SetCurrent(std::unique_ptr<MatchPresenter> presenter);

  // The set-up. The match waits for the tasks, and fails with them.

  virtual void ClearCameraTarget() {}
  virtual void ViewAsPlayer(Camps /*camp*/, Host::SceneObject& /*playerNode*/) {}
  virtual void ViewAsSpectator(Host::SceneObject& /*ballNode*/) {}
  virtual void AddGoalLines(Host::SceneObject& /*ballNode*/) {}
  virtual Host::Task<> AddLocalMarkers(Host::Ref<Host::SceneObject> playerNode, Host::Ref<Host::SceneObject> ballNode);
  virtual Host::Task<> LoadSkins(TolkServer::Models::RoomPlayerInfos room);

  // The play. The rules call these through `Present`.

  virtual void RedrawLines() {}
  /// Zero while the local player does not aim.
  virtual void ShowAim(Host::Vector3 /*direction*/) {}
  virtual void FollowWithCamera(Host::SceneObject& /*node*/) {}
  virtual void ShowFlash(std::uint8_t /*pid*/, Host::Vector3 /*position*/, bool /*isLocal*/) {}
  virtual void ShowKick(std::uint8_t /*pid*/, float /*deltaForce*/) {}
  virtual void ShowJump(std::uint8_t /*pid*/) {}
  virtual void ShowTouch(std::uint8_t /*pid*/) {}
  /// `strength` is from 0 to 1.
  virtual void SoundFirstTouch(Host::Vector3 /*position*/, float /*strength*/) {}
};

// An error on one client must not cut a frame short there, or that client would go on with a match of its own. So what
// the rules call outside themselves goes through one of these two, which log its error and return.

template <class... Parameters, class... Arguments>
void Present(void (MatchPresenter::*effect)(Parameters...), Arguments&&... arguments) {
  Host::Log::Guard([&] { (MatchPresenter::Current().*effect)(arguments...); });
}

/// Calls one of the script's callbacks, if it is set. It gets a copy, since it may assign another while it runs.
template <class... Parameters, class... Arguments>
void Notify(std::function<void(Parameters...)> callback, const Arguments&... arguments) {
  if (callback) Host::Log::Guard([&] { callback(arguments...); });
}
