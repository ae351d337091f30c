/*
 * Reads bank files as bytes, hands them to the current Soundscape and remembers the names of those
 * that loaded, so that a repeated request returns early.
 */
#include "game/shell/AudioBankLoader.h"

#include <algorithm>

#include "platform/app/FileSystem.h"
#include "platform/audio/Soundscape.h"
#include "platform/base/ToText.h"
#include "platform/engine/Log.h"

void AudioBankLoader::OnSuccessFile() {
  for (const std::string& name : mFristLoadList) LoadBank(name);
}

bool AudioBankLoader::LoadBank(const std::string& bankname) {
  if (std::ranges::find(mHaveLoadBank, bankname) != mHaveLoadBank.end()) return true;
  try {
    const App::Core* core = App::Core::Main();
    // Logs true when the core or its file system is missing. It comes before the load so that the
    // line is written even if the load then throws.
    Host::Log::Info(ToText(core == nullptr || core->Find<App::FileSystem>() == nullptr));
    const auto image = App::MainService<App::FileSystem>().LoadText("Assets/Res/AudioAssets/" + bankname + ".bytes");
    Audio::Soundscape::Current().LoadBank(AsBytes(image));
  } catch (const std::exception& error) {
    Host::Log::Error(error.what());
    return false;
  }
  mHaveLoadBank.push_back(bankname);
  return true;
}
