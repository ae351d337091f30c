/*
 * Builds a sound by adding voices into one buffer of doubles and converting it to 16-bit samples
 * at the end. Tone and Noise each hand Mix a small stateful generator, and Mix supplies the pitch,
 * the loudness and the place in the buffer. Sums may exceed full scale while mixing, since ToSound
 * scales by the loudest sample.
 */
#include "soundbanks/Track.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace Synth {
namespace {

constexpr std::uint32_t kSamplesPerSecond = 22050;
constexpr double kFullScale = 32767;

std::size_t SamplesIn(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kSamplesPerSecond)); }

// The squared sine rises from 0 to the gain and the cube falls from the gain to 0, so both meet at
// the attack's end.
double LoudnessAt(const Envelope& envelope, double seconds) {
  const double attack = envelope.attackSeconds;
  if (seconds < attack) return envelope.gain * std::pow(std::sin(std::numbers::pi / 2 * seconds / attack), 2);
  return envelope.gain * std::pow((envelope.seconds - seconds) / (envelope.seconds - attack), 3);
}

}  // namespace

double Hertz(int key) { return 440 * std::exp2((key - 69) / 12.0); }

Track::Track(double seconds, bool loops) : samples_(SamplesIn(seconds)), loops_(loops) {}

/// `wave` gives each sample in turn, from its pitch in radians a sample and from the share of the sound that has
/// passed.
template <class Wave>
Track& Track::Mix(const Envelope& envelope, const Sweep& pitch, Wave wave) {
  const std::size_t first = SamplesIn(envelope.startSeconds);
  const std::size_t count = SamplesIn(envelope.seconds);
  for (std::size_t i = 0; i < count; ++i) {
    const double passed = static_cast<double>(i) / static_cast<double>(count);
    // Glides by equal ratios: from 200 to 800 Hz, halfway is 400, not 500.
    const double hertz = pitch.fromHertz * std::pow(pitch.toHertz / pitch.fromHertz, passed);
    const double value = wave(2 * std::numbers::pi * hertz / kSamplesPerSecond, passed);
    // With 100 looping samples, offset 15 from 90 lands on 5; without looping, at() throws past
    // the end.
    samples_.at(loops_ ? (first + i) % samples_.size() : first + i) +=
        value * LoudnessAt(envelope, passed * envelope.seconds);
  }
  return *this;
}

Track& Track::Tone(const Envelope& envelope, const Sweep& pitch, const Timbre& timbre) {
  return Mix(envelope, pitch, [&timbre, phase = 0.0](double step, double passed) mutable {
    // Summing steps keeps the phase continuous while the pitch glides.
    phase += step;
    double sum = 0;
    for (int n = 0; n < std::ssize(timbre); ++n) sum += timbre[n] * std::pow(1 - passed, n) * std::sin((n + 1) * phase);
    return sum;
  });
}

Track& Track::Noise(const Envelope& envelope, const Sweep& pitch) {
  // White noise drives a damped oscillator, which passes what is near its own pitch.
  constexpr double kDamping = 0.6;
  return Mix(envelope, pitch, [source = std::minstd_rand(), low = 0.0, band = 0.0](double step, double) mutable {
    const double white = 2 * static_cast<double>(source()) / std::minstd_rand::max() - 1;
    const double stiffness = 2 * std::sin(step / 2);
    low += stiffness * band;
    band += stiffness * (white - low - kDamping * band);
    return band;
  });
}

Audio::Sound Track::ToSound(std::string eventPath, double peak) const {
  // The projection only guides the comparison, so max returns a signed sample and needs the outer
  // abs.
  const double loudest = std::abs(std::ranges::max(samples_, {}, [](double sample) { return std::abs(sample); }));
  Audio::Sound sound{.eventPath = std::move(eventPath), .loops = loops_, .samplesPerSecond = kSamplesPerSecond};
  for (const double sample : samples_) {
    sound.samples.push_back(static_cast<std::int16_t>(std::lround(sample / loudest * peak * kFullScale)));
  }
  return sound;
}

}  // namespace Synth
