#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "net/client/components/SingleCase.h"
#include "net/protocol/Models.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Graphic.h"

/// Films a room's players on their stands, and up to three single skins, into textures for the script's screens. The
/// rig is below the child "GMNode" (see docs/presentation.md), and is hidden at first.
class PlayersShowGM : public Net::Component::SingleCase<PlayersShowGM> {
 public:
  using PlayerList = List<std::shared_ptr<TolkServer::Models::RoomPlayerInfo>>;
  using RenderTexturePtr = std::shared_ptr<Host::RenderTexture>;

  /// Puts the local player at the front of its side and films from there. Even slots are the red side and odd slots
  /// the blue; a one-sided display uses only the even. Throws, and changes nothing, unless the room has the local
  /// player exactly once and the rig has a slot for everybody.
  void Init(const TolkServer::Models::RoomPlayerInfos& roomPlayerInfo, bool isShowTwoSides);

  void OnOffPlayersShow(bool isOn) const { _GMNode->SetActive(isOn); }

  /// Throws `KeyNotFoundError` on reaching a skin for which there is no anchor.
  void InitSkinShow(const std::vector<std::int32_t>& skinIDs) const;

  [[nodiscard]] RenderTexturePtr Get_CameraRenderTexture() const { return _CameraRenderTexture; }
  [[nodiscard]] std::vector<RenderTexturePtr> Get_SkinCameraCameraRenderTextures() const;

  void Set_CameraView(int index) const;

  /// Shows every `delta`th slot below `count`, each with the next player's skin, and hides the others.
  void ShowCount(const PlayerList& roomPlayerInfos, int count, int delta, bool isShowTwoSides);

  static void Describe(Reflect::TypeBuilder<PlayersShowGM>& type);

 protected:
  void OnWake() override;

 private:
  using Node = Host::Ref<Host::SceneObject>;

  [[nodiscard]] Host::SceneObject& RigPart(std::string_view name) const;
  [[nodiscard]] std::map<int, Node> NumberedChildren(std::string_view part) const;
  [[nodiscard]] std::vector<Node> ChildrenUpTo(std::size_t most, std::string_view part) const;
  void SetUpCameras();
  void ShowSlot(int key, bool isOn) const;

  Node _GMNode;

  // By slot.
  std::map<int, Node> _Players;
  std::map<int, Node> _PlayerBases;
  std::map<int, Host::Ref<Host::Text>> _PlayerNames;
  /// Those on the stands. The skin of one who has left must go before another takes the slot.
  std::vector<std::uint8_t> shownPIDs_;

  /// The anchors of the single skins, by the player id that wears them.
  std::map<int, Node> _Skins;
  std::array<Host::Ref<Host::Camera>, 3> _SkinCameras;
  std::array<RenderTexturePtr, 3> _SkinCameraCameraRenderTextures;

  Host::Ref<Host::Camera> _RenderTextureCamera;
  RenderTexturePtr _CameraRenderTexture;
  std::array<Node, 2> _CameraViews;
};
