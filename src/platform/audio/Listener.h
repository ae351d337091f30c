#pragma once

#include "platform/engine/SceneObject.h"
#include "platform/reflect/Describe.h"

namespace Audio {

/// The ears: its object's pose decides from which side a sound comes. Of several, the one that hears is the latest to
/// have an attenuation object, or else the latest to be enabled.
class Listener final : public Host::Component {
 public:
  /// Where distances are measured from, when that is not the listener's own object.
  Host::Ref<Host::SceneObject> attenuationObject;

 private:
  void OnEnable() override;
  void OnDisable() override;
};

void Describe(Reflect::TypeBuilder<Listener>& type);

void RegisterAudioTypes();

}  // namespace Audio
