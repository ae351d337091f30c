#pragma once

#include <string>

#include "game/shell/AudioBankLoader.h"
#include "game/shell/TSingleBehaviour.h"
#include "platform/audio/EventInstance.h"
#include "platform/audio/Listener.h"

/// Plays the game's sounds by event path, at the volume that the player chose. An event that cannot be played is
/// logged and gives an empty instance, on which every call is harmless.
class AudioManager final : public TSingleBehaviour<AudioManager> {
 public:
  /// The volume's key in the settings store.
  static constexpr const char* soundVoulme = "soundVoulme";

  void Init();
  void onInitFinish();
  void CreateComponent();
  void InitSet();
  void Clear() override {}

  void SetSoundVoulme(float voulme);

  /// Switching on restores full volume, not an earlier one.
  void SetSoundSwitch(bool isOpen);

  [[nodiscard]] Audio::EventInstance CreateInstance(const std::string& eventPath) const;
  Audio::EventInstance PlayAudio(const std::string& eventname) const;
  Audio::EventInstance PlayAudio3D(const std::string& eventname, const Host::Vector3& pos) const;

  float mSoundVoulme = 1;
  AudioBankLoader mLoadInit;
  Host::Ref<Audio::Listener> mAudioListener;

 private:
  Audio::EventInstance result;
};

void Describe(Reflect::TypeBuilder<AudioManager>& type);
