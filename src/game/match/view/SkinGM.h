#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "net/protocol/Models.h"
#include "platform/engine/SceneObject.h"

/// The skin that each player wears, as eight parts. Main thread only.
class SkinGM : public Host::TaskOwner {
 public:
  // The parts, which SkinParts.h defines.
  class SkinBase;
  class SkinModel;
  class SkinMotionTrail;
  class SkinFOCOENERGIA;
  class SkinPlay;
  class SkinTakeOff;
  class SkinCollision;
  class SkinDoubleHit;
  class SkinFlash;

  [[nodiscard]] static SkinGM& Instance();

  /// Disposes of every skin, previews too, and then dresses the players one after the other. A failure leaves the
  /// later ones without a skin. An earlier call that is still at work is stopped.
  Host::Task<> InitAsync(List<std::shared_ptr<TolkServer::Models::RoomPlayerInfo>> roomPlayerInfos);

  /// Ends when every part has loaded or failed, with the error of the first that failed.
  Host::Task<> SetSkinAsync(std::uint8_t pID, std::int32_t skinID, int layer);

  /// For a preview: the parts appear later, under `followNode` and on its layer.
  void SetSkin(std::uint8_t pID, std::int32_t skinID, Host::SceneObject& followNode);

  /// Disposes of the player's parts, if it has any.
  void ClearSkin(std::uint8_t pID);

  /// Null for a player without a skin. The part may still be loading, and is good until that player's skin changes.
  template <class SkinType>
  [[nodiscard]] SkinType* GetSkin(std::uint8_t pID) const {
    return static_cast<SkinType*>(FindPart(pID, typeid(SkinType)));
  }

 private:
  using Parts = std::vector<std::shared_ptr<SkinBase>>;

  SkinGM() = default;

  Host::Task<> Dress(List<std::shared_ptr<TolkServer::Models::RoomPlayerInfo>> players);
  [[nodiscard]] SkinBase* FindPart(std::uint8_t pID, std::type_index type) const;
  [[nodiscard]] Parts ReplaceParts(std::uint8_t pID);

  std::map<std::uint8_t, Parts> _SkinCollection;
};
