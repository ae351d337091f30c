#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/EventInstance.h"
#include "platform/audio/Listener.h"

namespace Audio {

/// A voice as it reaches the listener.
struct Hearing {
  float gain = 0;
  Host::Vector3 direction;  ///< In the listener's space: of length 1, or zero for a sound from all sides.
};

/// The loaded events and all that is playing. It is plain state that runs on the engine's time, so the game behaves
/// alike with and without `Speakers`. Main thread only.
class Soundscape {
 public:
  /// Starting one more stops the oldest.
  static constexpr std::size_t kMaxVoices = 64;

  /// Made on first use; it ends with the engine.
  [[nodiscard]] static Soundscape& Current();

  /// Raises `FormatError` for a damaged bank, and then loads nothing. An event replaces an earlier one of its path.
  void LoadBank(ByteView image);

  /// Raises `KeyNotFoundError` when no loaded bank has the event.
  [[nodiscard]] EventInstance CreateInstance(std::string_view eventPath) const;

  /// Oldest first.
  [[nodiscard]] const std::vector<std::shared_ptr<Voice>>& Voices() const { return voices_; }
  [[nodiscard]] Hearing Hear(const Voice& voice) const;

 private:
  friend class EventInstance;
  friend class Listener;

  void Play(const std::shared_ptr<Voice>& voice);
  void Advance(double seconds);
  void AddListener(Listener& listener) { listeners_.emplace_back(listener); }
  void RemoveListener(Listener& listener) { std::erase(listeners_, Host::Ref<Listener>(listener)); }
  [[nodiscard]] const Listener* Ears() const;

  std::map<std::string, std::shared_ptr<const Sound>, std::less<>> events_;
  std::vector<std::shared_ptr<Voice>> voices_;
  std::vector<Host::Ref<Listener>> listeners_;
};

}  // namespace Audio
