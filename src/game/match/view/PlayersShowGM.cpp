/*
 * Finds the rig's parts on waking, gives its cameras render textures to film into, and hides the
 * rig. Init then works out a slot for each player, aims the main camera and has ShowCount light
 * the slots and dress them through SkinGM. A slot number is the key in the three maps of stands,
 * bases and names, so a slot needs a child of that number under all three parents. ShowCount
 * records whom it dressed in shownPIDs_, and its next call clears those skins first.
 */
#include "game/match/view/PlayersShowGM.h"

#include <fmt/core.h>

#include <algorithm>

#include "game/match/view/CampColor.h"
#include "game/match/view/SkinGM.h"
#include "game/shell/ClientManager.h"
#include "platform/base/NumberText.h"
#include "platform/engine/Log.h"

using Host::SceneObject;

namespace {

/// No room has players with the ids from here on.
constexpr int kFirstShowcaseId = 230;
constexpr Host::PixelSize kPlayersPicture{1920, 1080};
constexpr Host::PixelSize kSkinPicture{600, 400};

Host::Color LabelColor(int slot, bool isShowTwoSides) {
  return isShowTwoSides ? ColorOf(static_cast<Camps>(slot % 2)) : Host::ToColor({148, 109, 109, 255});
}

PlayersShowGM::RenderTexturePtr FilmWith(Host::Camera& camera, Host::PixelSize size) {
  return camera.target = std::make_shared<Host::RenderTexture>(size.width, size.height, /*depth=*/1);
}

template <class Value>
const Value& At(const std::map<int, Value>& nodes, int key) {
  const auto found = nodes.find(key);
  if (found == nodes.end()) throw KeyNotFoundError(fmt::format("The players' display has no place {}.", key));
  return found->second;
}

int LocalPlayerPosition(const PlayersShowGM::PlayerList& players) {
  // isLocal dereferences the entries it is given, so nulls have to be ruled out first.
  if (std::ranges::count(players, nullptr) > 0) throw NullReferenceError();
  const auto isLocal = [identify = Net::Component::ClientManager::Identify()](const auto& player) {
    return player->Identify == identify;
  };
  if (std::ranges::count_if(players, isLocal) != 1) {
    throw InvalidOperationError("The room must have the local player exactly once.");
  }
  return static_cast<int>(std::ranges::find_if(players, isLocal) - players.begin());
}

}  // namespace

void PlayersShowGM::OnWake() {
  _GMNode = Owner().Find("GMNode");
  _Players = NumberedChildren("Players");
  _PlayerBases = NumberedChildren("PlayerBases");
  for (const auto& [key, node] : NumberedChildren("PlayerNames")) {
    _PlayerNames[key] = node->GetInTree<Host::Text>(Host::Search::IncludeInactive);
  }
  _Skins = NumberedChildren("Skins");
  SetUpCameras();
  OnOffPlayersShow(false);
}

void PlayersShowGM::SetUpCameras() {
  // ChildrenUpTo throws when there are more cameras than the array holds, so the index below stays
  // in range; with fewer, the last entries stay empty.
  const std::vector<Node> skinCameras = ChildrenUpTo(_SkinCameras.size(), "SkinCameras");
  for (std::size_t i = 0; i < skinCameras.size(); ++i) {
    _SkinCameras[i] = skinCameras[i]->Get<Host::Camera>();
    _SkinCameraCameraRenderTextures[i] = FilmWith(*_SkinCameras[i], kSkinPicture);
  }
  std::ranges::copy(ChildrenUpTo(_CameraViews.size(), "CameraViewGM"), _CameraViews.begin());
  _RenderTextureCamera = RigPart("PlayerCamera").Get<Host::Camera>();
  _CameraRenderTexture = FilmWith(*_RenderTextureCamera, kPlayersPicture);
}

SceneObject& PlayersShowGM::RigPart(std::string_view name) const {
  const Node part = _GMNode->Find(name);
  if (!part) throw NullReferenceError(fmt::format("The players' display has no \"{}\".", name));
  return *part;
}

std::map<int, PlayersShowGM::Node> PlayersShowGM::NumberedChildren(std::string_view part) const {
  std::map<int, Node> children;
  // Each child's name must parse as a number. If two share one, the later child takes the place in
  // the map.
  for (const Node& child : RigPart(part).Children()) children[ParseText<std::int32_t>(child->name)] = child;
  return children;
}

std::vector<PlayersShowGM::Node> PlayersShowGM::ChildrenUpTo(std::size_t most, std::string_view part) const {
  std::vector<Node> children = RigPart(part).Children();
  if (children.size() > most) throw IndexOutOfRangeError(fmt::format("\"{}\" has more than {} children.", part, most));
  return children;
}

void PlayersShowGM::Init(const TolkServer::Models::RoomPlayerInfos& roomPlayerInfo, bool isShowTwoSides) {
  PlayerList players = roomPlayerInfo._RoomPlayerInfos;
  const int size = static_cast<int>(players.size());
  Host::Log::Info(fmt::format("Init {}", size));
  const int position = LocalPlayerPosition(players);
  // The step between used slots: three players take slots 0, 1, 2 with two sides but 0, 2, 4 with
  // one.
  const int delta = isShowTwoSides ? 1 : 2;
  // Tests the highest slot needed, (3 - 1) * 2 = 4 for three players on one side, before the
  // display changes.
  if (!_Players.contains((size - 1) * delta)) throw KeyNotFoundError("The players' display has too few slots.");

  // With two sides the swap keeps the parity of the local player's slot, hence the side: from
  // position 3 it goes to 1, and whoever stood at 1 goes to 3.
  const int front = isShowTwoSides ? position % 2 : 0;
  std::swap(players[position], players[front]);
  Set_CameraView(front);
  ShowCount(players, size * delta, delta, isShowTwoSides);
  for (int i = 0; i < size; ++i) {
    const auto& player = *players[i];
    At(_PlayerNames, i * delta)->text =
        fmt::format("<size=50>[{}]</size> {}", player.IsReady ? "已准备" : "未准备", player.PlayerName.value_or(""));
  }
}

void PlayersShowGM::ShowCount(const PlayerList& roomPlayerInfos, int count, int delta, bool isShowTwoSides) {
  if (delta < 1) throw ArgumentOutOfRangeError("delta");
  for (const std::uint8_t pID : std::exchange(shownPIDs_, {})) SkinGM::Instance().ClearSkin(pID);
  // Counts from 0 up to the number of stands, so they must be numbered without gaps or At throws.
  for (int key = 0; key < std::ssize(_Players); ++key) {
    ShowSlot(key, false);
    At(_PlayerNames, key)->color = LabelColor(key, isShowTwoSides);
  }
  for (int key = 0; key < count; key += delta) {
    // A count too large for the list fails here: with two players, delta 2 and count 5, key 4 asks
    // for entry 2. The first two are on show by then.
    if (key / delta >= std::ssize(roomPlayerInfos)) throw ArgumentOutOfRangeError("count");
    const auto& player = roomPlayerInfos[key / delta];
    if (!player) throw NullReferenceError();
    ShowSlot(key, true);
    SkinGM::Instance().SetSkin(player->PID, player->SkinID, *At(_Players, key));
    shownPIDs_.push_back(player->PID);
  }
}

void PlayersShowGM::ShowSlot(int key, bool isOn) const {
  At(_Players, key)->SetActive(isOn);
  At(_PlayerBases, key)->SetActive(isOn);
  At(_PlayerNames, key)->Owner().SetActive(isOn);
}

void PlayersShowGM::InitSkinShow(const std::vector<std::int32_t>& skinIDs) const {
  for (int i = 0; i < std::ssize(skinIDs); ++i) {
    // The number is both the player id for SkinGM and the anchor's name below "Skins": index 2
    // uses 232. It is not put in shownPIDs_, so ShowCount does not clear it.
    const int pID = kFirstShowcaseId + i;
    SkinGM::Instance().SetSkin(static_cast<std::uint8_t>(pID), skinIDs[i], *At(_Skins, pID));
  }
}

std::vector<PlayersShowGM::RenderTexturePtr> PlayersShowGM::Get_SkinCameraCameraRenderTextures() const {
  return {_SkinCameraCameraRenderTextures.begin(), _SkinCameraCameraRenderTextures.end()};
}

void PlayersShowGM::Set_CameraView(int index) const {
  if (index < 0 || index >= std::ssize(_CameraViews)) throw IndexOutOfRangeError();
  const SceneObject& view = *_CameraViews[index];
  _RenderTextureCamera->Owner().SetPosition(view.Position());
  _RenderTextureCamera->Owner().SetRotation(view.Rotation());
}
