/*
 * Prepares sound output and plays events at one stored volume. Init loads the banks first, then
 * puts a listener on its own object and settles the volume with the settings store. Both play
 * methods go through CreateInstance, which turns an empty path or a thrown error into the empty
 * `result`, so they carry no checks of their own.
 */
#include "game/shell/AudioManager.h"

#include <optional>

#include "platform/audio/Soundscape.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

void AudioManager::Init() {
  mLoadInit.Start();
  onInitFinish();
}

void AudioManager::onInitFinish() {
  CreateComponent();
  InitSet();
}

void AudioManager::CreateComponent() { mAudioListener = Owner().GetOrAdd<Audio::Listener>(); }

void AudioManager::InitSet() {
  Host::Settings& settings = Host::Settings::Current();
  // A stored volume wins over the member's value. With no stored one, the member's value is
  // written, so the key exists afterwards.
  if (settings.Has(soundVoulme)) {
    mSoundVoulme = settings.GetFloat(soundVoulme);
  } else {
    settings.SetFloat(soundVoulme, mSoundVoulme);
  }
}

void AudioManager::SetSoundVoulme(float voulme) {
  // Read when a sound starts, so instances that already play keep the volume they were given.
  mSoundVoulme = voulme;
  Host::Settings::Current().SetFloat(soundVoulme, voulme);
}

void AudioManager::SetSoundSwitch(bool isOpen) {
  // InitSet reads only the volume, so it is the stored 0 or 1 that carries the switch into the
  // next start.
  Host::Settings::Current().SetInt("SoundEffect", isOpen ? 1 : 0);
  SetSoundVoulme(isOpen ? 1 : 0);
}

Audio::EventInstance AudioManager::CreateInstance(const std::string& eventPath) const {
  if (eventPath.empty()) return result;
  try {
    return Audio::Soundscape::Current().CreateInstance(eventPath);
  } catch (const std::exception& error) {
    Host::Log::Error(error.what());
    return result;
  }
}

Audio::EventInstance AudioManager::PlayAudio(const std::string& eventname) const {
  Audio::EventInstance instance = CreateInstance(eventname);
  instance.SetVolume(mSoundVoulme);
  instance.Start();
  return instance;
}

Audio::EventInstance AudioManager::PlayAudio3D(const std::string& eventname, const Host::Vector3& pos) const {
  Audio::EventInstance instance = CreateInstance(eventname);
  instance.SetVolume(mSoundVoulme);
  instance.Set3DAttributes({.position = pos});
  instance.Start();
  return instance;
}

// The script may pass no path at all. The lambdas turn that into an empty string, which
// CreateInstance answers with the empty instance.
void Describe(Reflect::TypeBuilder<AudioManager>& type) {
  using Path = const std::optional<std::string>&;
  type.LiveClass("AudioManager", Reflect::Scripted())
      .Base<Host::Component>()
      .Field("mSoundVoulme", &AudioManager::mSoundVoulme)
      .StaticProperty("Instance", &AudioManager::Instance, nullptr)
      .Method("Init", &AudioManager::Init)
      .Method("PlayAudio", [](AudioManager& self, Path path) { return self.PlayAudio(path.value_or("")); })
      .Method("CreateInstance", [](AudioManager& self, Path path) { return self.CreateInstance(path.value_or("")); })
      .Method("SetSoundVoulme", &AudioManager::SetSoundVoulme);
}
