#pragma once

#include <memory>
#include <vector>

#include "platform/base/Event.h"

namespace Audio {

/// Makes the running engine's `Soundscape` audible, once a frame, for as long as it lives. It only reads that state.
/// There is one at a time, and it must end before the engine.
class Speakers {
 public:
  static constexpr int kRecordingSamplesPerSecond = 44100;

  enum class Output {
    Device,     ///< The machine's sound device; silence when there is none.
    Recording,  ///< Nothing is heard, and sound is mixed only by `Record`.
  };

  /// Keeps the search for a device from writing a page of errors to the terminal where ALSA has no device to offer.
  /// It sets the environment, and so is called before the program starts any thread, and before the first `Speakers`.
  static void SearchQuietly();

  explicit Speakers(Output output = Output::Device);
  ~Speakers();
  Speakers(const Speakers&) = delete;
  Speakers& operator=(const Speakers&) = delete;

  [[nodiscard]] bool IsOpen() const { return mixer_ != nullptr; }

  /// The next `frames` pairs of a left and a right sample. Only for `Output::Recording`.
  [[nodiscard]] std::vector<float> Record(int frames);

 private:
  class Mixer;

  std::unique_ptr<Mixer> mixer_;
  Handler<> update_;
};

}  // namespace Audio
