#pragma once

#include <memory>
#include <optional>

#include "platform/audio/Bank.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace Audio {

struct Attributes3D {
  Host::Vector3 position;
  Host::Vector3 velocity;
  Host::Vector3 forward = Host::kForward;
  Host::Vector3 up = Host::kUp;
};

/// One playing of a sound, as the speakers find it.
struct Voice {
  enum class State { Ready, Playing, Ended, Stopped };

  std::shared_ptr<const Sound> sound;
  float volume = 1;
  float pitch = 1;
  std::optional<Attributes3D> attributes;  ///< Empty for a sound that has no place.
  State state = State::Ready;
  double playedSeconds = 0;
};

/// A handle to one playing of an event; copies share it, and it plays on whether or not a handle is kept. Every call
/// on an empty handle does nothing. Main thread only.
class EventInstance {
 public:
  EventInstance() = default;
  explicit EventInstance(std::shared_ptr<const Sound> sound);

  [[nodiscard]] bool IsValid() const { return voice_ != nullptr; }
  [[nodiscard]] bool IsPlaying() const { return IsValid() && voice_->state == Voice::State::Playing; }
  [[nodiscard]] float Volume() const { return IsValid() ? voice_->volume : 0; }
  [[nodiscard]] float Pitch() const { return IsValid() ? voice_->pitch : 0; }

  void SetVolume(float volume) const;
  void SetPitch(float pitch) const;
  void Set3DAttributes(const Attributes3D& attributes) const;

  /// From the beginning, unless it is playing already.
  void Start() const;
  void Stop() const;

 private:
  std::shared_ptr<Voice> voice_;
};

void Describe(Reflect::TypeBuilder<EventInstance>& type);

}  // namespace Audio
