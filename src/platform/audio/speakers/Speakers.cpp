/*
 * Plays the soundscape's voices through OpenAL, with one source for a voice and one buffer for a
 * sound. `Speakers` opens a `Mixer` and has the engine's Present phase call its `Update`, which
 * brings the sources in line with the voices as they stand in that frame. The voices are read and
 * not changed, so the device's clock may run a little apart from the engine's. When recording, the
 * same mixer renders into memory on request.
 */
#include "platform/audio/speakers/Speakers.h"

#define AL_ALEXT_PROTOTYPES
#include <al.h>
#include <alc.h>
#include <alext.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/audio/Soundscape.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Audio {
namespace {

constexpr float kLowestPitch = 0.1f;
constexpr float kHighestPitch = 10;

// Pairs of a key and a value, closed by a 0. `Render` and `Record` count on two float channels.
constexpr ALCint kRecordingFormat[] = {ALC_FORMAT_CHANNELS_SOFT,
                                       ALC_STEREO_SOFT,
                                       ALC_FORMAT_TYPE_SOFT,
                                       ALC_FLOAT_SOFT,
                                       ALC_FREQUENCY,
                                       Speakers::kRecordingSamplesPerSecond,
                                       0};

bool IsSounding(ALuint source) {
  // Stays 0, and so not playing, if OpenAL refuses the query.
  ALint state = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

/// The soundscape has worked out the distance, so a source sits one unit from a listener that never moves.
void Place(ALuint source, const Voice& voice, const Hearing& hearing) {
  alSourcef(source, AL_GAIN, hearing.gain);
  // OpenAL wants a pitch above 0. A pitch of 0 or NaN becomes 0.1, and 20 becomes 10.
  alSourcef(source, AL_PITCH, voice.pitch > kLowestPitch ? std::min(voice.pitch, kHighestPitch) : kLowestPitch);
  // OpenAL's space is right-handed.
  alSource3f(source, AL_POSITION, hearing.direction.x, hearing.direction.y, -hearing.direction.z);
}

/// ALSA plays through device nodes such as pcmC0D0p, the first playback device of the first card.
bool HasAlsaPlayback() {
  std::error_code error;
  // With the error code, a missing folder gives an empty listing and so the answer false.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
    const std::string name = entry.path().filename().string();
    // Names of capture devices end in c instead.
    if (name.starts_with("pcmC") && name.ends_with('p')) return true;
  }
  return false;
}

}  // namespace

void Speakers::SearchQuietly() {
  // OpenAL tries its backends in turn, and the one for ALSA has ALSA write what it cannot find.
  if (!HasAlsaPlayback()) setenv("ALSOFT_DRIVERS", "-alsa", /*overwrite=*/0);
}

class Speakers::Mixer {
 public:
  /// Null when the device cannot be used.
  static std::unique_ptr<Mixer> Open(Output output) {
    const bool recording = output == Output::Recording;
    ALCdevice* device = recording ? alcLoopbackOpenDeviceSOFT(nullptr) : alcOpenDevice(nullptr);
    if (device == nullptr) return nullptr;
    ALCcontext* context = alcCreateContext(device, recording ? kRecordingFormat : nullptr);
    if (context != nullptr) return std::make_unique<Mixer>(device, context);
    // No mixer exists yet to own the device, so it is closed here.
    alcCloseDevice(device);
    return nullptr;
  }

  Mixer(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    alcMakeContextCurrent(context_);
    // The gains already include the distance, so OpenAL must not weaken the sound for it again.
    alDistanceModel(AL_NONE);
  }

  ~Mixer() {
    // Sources go before buffers, because OpenAL does not delete a buffer that a source still uses.
    // The context must then stop being current before it is destroyed, and it goes before its
    // device.
    for (const auto& [voice, source] : sources_) alDeleteSources(1, &source);
    for (const auto& [sound, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  void Update(const Soundscape& soundscape) {
    // The map shares ownership of its voices, so one that the soundscape has dropped can still be
    // looked at here. `Release` deletes the source itself, and its answer removes the entry.
    std::erase_if(sources_, [](const auto& entry) { return Release(*entry.first, entry.second); });
    for (const auto& voice : soundscape.Voices()) {
      if (voice->state != Voice::State::Playing) continue;
      const auto [entry, isNew] = sources_.try_emplace(voice);
      if (isNew) entry->second = CreateSource(voice->sound);
      Place(entry->second, *voice, soundscape.Hear(*voice));
      // A voice started again keeps its source but has 0 played seconds until the next advance.
      // `alSourcePlay` on a source that is playing takes it back to the beginning. Placing comes
      // first, so the sound starts with the right gain.
      if (isNew || voice->playedSeconds == 0) alSourcePlay(entry->second);
    }
  }

  void Render(std::vector<float>& samples) {
    alcRenderSamplesSOFT(device_, samples.data(), static_cast<ALCsizei>(samples.size() / 2));
  }

 private:
  /// A sound that has ended by the engine's clock is left to ring out by the device's.
  static bool Release(const Voice& voice, ALuint source) {
    if (voice.state == Voice::State::Playing || (voice.state == Voice::State::Ended && IsSounding(source)))
      return false;
    alDeleteSources(1, &source);
    return true;
  }

  ALuint CreateSource(const std::shared_ptr<const Sound>& sound) {
    ALuint source = 0;
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferOf(sound)));
    alSourcei(source, AL_LOOPING, sound->loops ? AL_TRUE : AL_FALSE);
    // Positions then count from the listener, which is how `Hearing` gives the direction.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    return source;
  }

  // Made on the first use of a sound and kept until the mixer ends, so later voices of that sound
  // share it. The samples are mono because OpenAL gives a place to mono buffers only.
  ALuint BufferOf(const std::shared_ptr<const Sound>& sound) {
    const auto [entry, isNew] = buffers_.try_emplace(sound);
    if (isNew) {
      alGenBuffers(1, &entry->second);
      alBufferData(entry->second, AL_FORMAT_MONO16, sound->samples.data(),
                   static_cast<ALsizei>(sound->samples.size() * sizeof(std::int16_t)),
                   static_cast<ALsizei>(sound->samplesPerSecond));
    }
    return entry->second;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::map<std::shared_ptr<const Sound>, ALuint> buffers_;
  std::map<std::shared_ptr<Voice>, ALuint> sources_;
};

Speakers::Speakers(Output output) : mixer_(Mixer::Open(output)) {
  if (!IsOpen()) {
    Host::Log::Info("There is no sound device, so the game is silent.");
    return;
  }
  update_ = Host::Engine::Current().On(Host::Phase::Present).Add([this] { mixer_->Update(Soundscape::Current()); });
}

Speakers::~Speakers() {
  // The handler holds `this`, so it must be gone before the mixer is. After the engine's end there
  // is nothing to remove it from.
  if (Host::Engine::Exists()) Host::Engine::Current().On(Host::Phase::Present).Remove(update_);
}

std::vector<float> Speakers::Record(int frames) {
  // Starts as zeros, so the result is silence when no mixer is open. 100 frames take 200 floats.
  std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
  if (IsOpen()) mixer_->Render(samples);
  return samples;
}

}  // namespace Audio
