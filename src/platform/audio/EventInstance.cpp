/*
 * Gives game code and scripts a handle to a shared `Voice`. The setters write straight into the
 * voice, and the soundscape reads it when it next advances or works out a hearing. Starting goes
 * through the soundscape, which lists the voice and resets its time.
 */
#include "platform/audio/EventInstance.h"

#include "platform/audio/Soundscape.h"
#include "platform/reflect/Boxed.h"

namespace Audio {

EventInstance::EventInstance(std::shared_ptr<const Sound> sound)
    : voice_(std::make_shared<Voice>(Voice{.sound = std::move(sound)})) {}

void EventInstance::SetVolume(float volume) const {
  if (IsValid()) voice_->volume = volume;
}

void EventInstance::SetPitch(float pitch) const {
  if (IsValid()) voice_->pitch = pitch;
}

void EventInstance::Set3DAttributes(const Attributes3D& attributes) const {
  if (IsValid()) voice_->attributes = attributes;
}

void EventInstance::Start() const {
  if (IsValid() && !IsPlaying()) Soundscape::Current().Play(voice_);
}

void EventInstance::Stop() const {
  // Just a mark: the soundscape drops the voice from its list when it next advances.
  if (IsValid()) voice_->state = Voice::State::Stopped;
}

void Describe(Reflect::TypeBuilder<EventInstance>& type) {
  type.LiveClass("Audio.EventInstance", Reflect::Scripted())
      .Property("IsValid", &EventInstance::IsValid, nullptr)
      .Property("IsPlaying", &EventInstance::IsPlaying, nullptr)
      .Property("Volume", &EventInstance::Volume, &EventInstance::SetVolume)
      .Property("Pitch", &EventInstance::Pitch, &EventInstance::SetPitch)
      .Method("Start", &EventInstance::Start)
      .Method("Stop", &EventInstance::Stop);
}

}  // namespace Audio
