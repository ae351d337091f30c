#pragma once

#include "game/match/MatchPresenter.h"

/// Shows and sounds a match through the scene's camera and indicator lines, the skins and the audio manager. A scene
/// may do without the camera and the lines; the markers and skins come from the application's file system.
class ScenePresenter final : public MatchPresenter {
 public:
  ~ScenePresenter() override;

  void ClearCameraTarget() override;
  void ViewAsPlayer(Camps camp, Host::SceneObject& playerNode) override;
  void ViewAsSpectator(Host::SceneObject& ballNode) override;
  void AddGoalLines(Host::SceneObject& ballNode) override;
  Host::Task<> AddLocalMarkers(Host::Ref<Host::SceneObject> playerNode, Host::Ref<Host::SceneObject> ballNode) override;
  Host::Task<> LoadSkins(TolkServer::Models::RoomPlayerInfos room) override;

  void RedrawLines() override;
  void ShowAim(Host::Vector3 direction) override;
  void FollowWithCamera(Host::SceneObject& node) override;
  void ShowFlash(std::uint8_t pid, Host::Vector3 position, bool isLocal) override;
  void ShowKick(std::uint8_t pid, float deltaForce) override;
  void ShowJump(std::uint8_t pid) override;
  void ShowTouch(std::uint8_t pid) override;
  void SoundFirstTouch(Host::Vector3 position, float strength) override;

 private:
  /// The arrow that shows the aim of the local player's kick.
  Host::Ref<Host::SceneObject> _PlayerSkillInstruction;
  /// What is left of it at the top of the scene; the other markers end with the nodes that they hang under.
  Host::Ref<Host::SceneObject> ballMarker_;
};
