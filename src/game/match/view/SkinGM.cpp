/*
 * Keeps a list of parts for each player id and swaps it whole on a change of skin. The old list
 * leaves the map at once while its parts finish their disposal on their own, so a new skin can
 * load beside the old one's removal.
 */
#include "game/match/view/SkinGM.h"

#include "game/match/view/SkinParts.h"

using Host::Task;

namespace {

template <class... SkinTypes>
std::vector<std::shared_ptr<SkinGM::SkinBase>> OneOfEach() {
  return {std::make_shared<SkinTypes>()...};
}

}  // namespace

SkinGM& SkinGM::Instance() {
  static SkinGM instance;
  return instance;
}

Task<> SkinGM::InitAsync(List<std::shared_ptr<TolkServer::Models::RoomPlayerInfo>> roomPlayerInfos) {
  // Comes before the clearing, or an earlier Dress could go on and fill the map again.
  OwnedTasks().StopAll();
  for (const auto& [pID, parts] : _SkinCollection) ClearSkin(pID);
  _SkinCollection.clear();
  return Dress(std::move(roomPlayerInfos));
}

Task<> SkinGM::Dress(List<std::shared_ptr<TolkServer::Models::RoomPlayerInfo>> players) {
  for (const auto& player : players) {
    if (!player) throw NullReferenceError();
    co_await SetSkinAsync(player->PID, player->SkinID, /*layer=*/0);
  }
}

Task<> SkinGM::SetSkinAsync(std::uint8_t pID, std::int32_t skinID, int layer) {
  std::vector<Task<>> loads;
  for (const auto& part : ReplaceParts(pID)) loads.push_back(part->Init(pID, skinID, layer));
  return Host::WhenAll(std::move(loads));
}

void SkinGM::SetSkin(std::uint8_t pID, std::int32_t skinID, Host::SceneObject& followNode) {
  for (const auto& part : ReplaceParts(pID)) part->Init(pID, skinID, followNode.layer, followNode);
}

void SkinGM::ClearSkin(std::uint8_t pID) {
  // The parts leave the map first and live on through the shared_ptr that DisposeAsync holds. An
  // unknown id gets an empty entry, for which FindPart still answers null.
  for (const auto& part : std::exchange(_SkinCollection[pID], {})) part->DisposeAsync();
}

SkinGM::SkinBase* SkinGM::FindPart(std::uint8_t pID, std::type_index type) const {
  const auto skin = _SkinCollection.find(pID);
  if (skin == _SkinCollection.end()) return nullptr;
  for (const auto& held : skin->second) {
    SkinBase& part = *held;
    // typeid of a reference gives the object's dynamic type, so this is an exact match and the
    // static_cast in GetSkin holds.
    if (type == typeid(part)) return &part;
  }
  return nullptr;
}

SkinGM::Parts SkinGM::ReplaceParts(std::uint8_t pID) {
  ClearSkin(pID);
  return _SkinCollection[pID] = OneOfEach<SkinModel, SkinMotionTrail, SkinFOCOENERGIA, SkinPlay, SkinTakeOff,
                                          SkinCollision, SkinDoubleHit, SkinFlash>();
}
