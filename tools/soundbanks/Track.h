#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/audio/Bank.h"

namespace Synth {

/// The strengths of a tone's first harmonics. The higher ones die away sooner, as they do on a struck instrument.
using Timbre = std::array<double, 4>;

inline constexpr Timbre kPure{1, 0, 0, 0};
inline constexpr Timbre kWarm{1, 0.35, 0.12, 0.04};
inline constexpr Timbre kMallet{1, 0.1, 0, 0.3};

/// When a sound comes and how its loudness goes. It starts and ends at zero, so that it never clicks.
struct Envelope {
  double startSeconds = 0;
  double seconds = 1;
  double attackSeconds = 0.004;
  double gain = 1;
};

/// A pitch, or a glide between two.
struct Sweep {
  Sweep(double hertz) : Sweep(hertz, hertz) {}
  Sweep(double from, double to) : fromHertz(from), toHertz(to) {}

  double fromHertz;
  double toHertz;
};

/// Of a key of the piano: 60 is middle C, and 12 more is an octave higher.
[[nodiscard]] double Hertz(int key);

/// One channel that tones and noise are mixed into.
class Track {
 public:
  /// On a track that loops, what reaches beyond the end goes on at the beginning.
  explicit Track(double seconds, bool loops = false);

  Track& Tone(const Envelope& envelope, const Sweep& pitch, const Timbre& timbre = kPure);
  /// A hiss around that pitch; the same on every run.
  Track& Noise(const Envelope& envelope, const Sweep& pitch);

  /// Scaled so that the loudest sample is `peak` of full scale.
  [[nodiscard]] Audio::Sound ToSound(std::string eventPath, double peak) const;

 private:
  template <class Wave>
  Track& Mix(const Envelope& envelope, const Sweep& pitch, Wave wave);

  std::vector<double> samples_;
  bool loops_;
};

}  // namespace Synth
