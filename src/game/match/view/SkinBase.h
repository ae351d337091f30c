#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/match/view/SkinGM.h"

/// One aspect of a player's look: a copy of the skin's template for it, or of skin 0's where the skin has none. A part
/// is held by a `shared_ptr`, which its loading and its disposal share.
class SkinGM::SkinBase : public std::enable_shared_from_this<SkinBase> {
 public:
  virtual ~SkinBase() = default;

  /// The name of the template's file.
  [[nodiscard]] virtual std::string_view _SkinType() const = 0;

  Host::Task<> Init(std::uint8_t pID, std::int32_t skinID, int layer);
  /// Ends with the object at the origin of `followNode`, wherever the part would have put it.
  Host::Task<> Init(std::uint8_t pID, std::int32_t skinID, int layer, Host::Ref<Host::SceneObject> followNode);

  /// Destroys the object a frame after its load has ended.
  Host::Task<> DisposeAsync();
  void Dispose() const;

  /// Empty until the load has ended; effects do nothing until then.
  Host::Ref<Host::SceneObject> SkinObject;

 protected:
  /// The object has just been made, at the top of the scene.
  virtual void SetUp() = 0;

  /// Leaves the object where it is unless the player is in the running match.
  void FollowPlayer() const;
  void Show(bool isOn) const;

  std::uint8_t _PID = 0;

 private:
  Host::Task<std::shared_ptr<Host::SceneObject>> LoadTask;
};
