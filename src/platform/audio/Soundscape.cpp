/*
 * Keeps the loaded events, the playing voices and the enabled listeners. `LoadBank` fills the
 * events, an instance made from one enters the voices through `Play`, and `Advance` moves their
 * time on in the engine's Begin phase and drops those that no longer play. `Hear` changes nothing
 * and can be asked at any moment between.
 */
#include "platform/audio/Soundscape.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/engine/Engine.h"

namespace Audio {

Soundscape& Soundscape::Current() {
  // Weak, so that this static does not keep the soundscape alive once the engine has dropped the
  // handler.
  static std::weak_ptr<Soundscape> current;
  if (current.expired()) {
    const auto created = std::make_shared<Soundscape>();
    // The handler is its only owner.
    Host::Engine::Current().On(Host::Phase::Begin).Add([created] {
      created->Advance(Host::Time::Current().DeltaSeconds());
    });
    current = created;
  }
  return *current.lock();
}

void Soundscape::LoadBank(ByteView image) {
  for (Sound& sound : ReadBank(image)) {
    const auto loaded = std::make_shared<const Sound>(std::move(sound));
    // Instances made earlier share the old sound and go on with it.
    events_[loaded->eventPath] = loaded;
  }
}

EventInstance Soundscape::CreateInstance(std::string_view eventPath) const {
  const auto found = events_.find(eventPath);
  if (found == events_.end()) throw KeyNotFoundError(fmt::format("No loaded bank has the event {}.", eventPath));
  return EventInstance(found->second);
}

Hearing Soundscape::Hear(const Voice& voice) const {
  // Written so that a NaN volume becomes 0, as a negative one does.
  const float volume = voice.volume > 0 ? std::min(voice.volume, 1.0f) : 0;
  const Listener* ears = Ears();
  if (!voice.attributes || ears == nullptr) return {.gain = volume};

  const Host::SceneObject& head = ears->Owner();
  const Host::SceneObject& centre = ears->attenuationObject ? *ears->attenuationObject : head;
  const Host::Vector3 place = voice.attributes->position;
  const float distance = Length(place - centre.Position());
  if (!std::isfinite(distance)) return {};
  const float reach = voice.sound->fullVolumeDistance;
  // With a reach of 20, a distance of 40 gives 20 / 40, half the volume. The distance counts from
  // the attenuation object, but the direction from the head.
  return {.gain = distance > reach ? volume * reach / distance : volume,
          .direction = Normalized(Inverse(head.Rotation()) * (place - head.Position()))};
}

void Soundscape::Play(const std::shared_ptr<Voice>& voice) {
  // A voice stopped since the last advance is still listed. Taken out first, it is not listed
  // twice, and it starts again as the newest.
  std::erase(voices_, voice);
  if (voices_.size() == kMaxVoices) {
    voices_.front()->state = Voice::State::Stopped;
    voices_.erase(voices_.begin());
  }
  voice->state = Voice::State::Playing;
  voice->playedSeconds = 0;
  voices_.push_back(voice);
}

void Soundscape::Advance(double seconds) {
  for (const auto& voice : voices_) {
    if (voice->state != Voice::State::Playing) continue;
    // At pitch 2 a sound of one second ends after half a second.
    voice->playedSeconds += seconds * voice->pitch;
    if (!voice->sound->loops && voice->playedSeconds >= voice->sound->Seconds()) voice->state = Voice::State::Ended;
  }
  std::erase_if(voices_, [](const auto& voice) { return voice->state != Voice::State::Playing; });
}

const Listener* Soundscape::Ears() const {
  const auto following = std::find_if(listeners_.rbegin(), listeners_.rend(),
                                      [](const auto& listener) { return listener->attenuationObject != nullptr; });
  if (following != listeners_.rend()) return following->Get();
  return listeners_.empty() ? nullptr : listeners_.back().Get();
}

}  // namespace Audio
