/*
 * Lists a listener with the current soundscape while it is enabled, so the order of enabling can
 * decide which one hears, and registers the audio types for reflection.
 */
#include "platform/audio/Listener.h"

#include "platform/audio/Soundscape.h"
#include "platform/engine/EngineTypes.h"
#include "platform/reflect/Registry.h"

namespace Audio {

void Listener::OnEnable() { Soundscape::Current().AddListener(*this); }

void Listener::OnDisable() { Soundscape::Current().RemoveListener(*this); }

void Describe(Reflect::TypeBuilder<Listener>& type) {
  type.LiveClass("Audio.Listener").Base<Host::Component>().Field("attenuationObject", &Listener::attenuationObject);
}

void RegisterAudioTypes() { Reflect::Register<Listener, EventInstance>("Audio"); }

}  // namespace Audio
