#include <filesystem>
#include <iostream>

#include "platform/os/File.h"
#include "soundbanks/Sounds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: soundbanks FOLDER\nSynthesises the example's sound banks into that folder.\n";
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const auto& [name, sounds] : Synth::ComposeBanks()) {
      Os::ReplaceFile(folder / (name + ".bytes"), Audio::WriteBank(sounds));
    }
  } catch (const std::exception& error) {
    std::cerr << "soundbanks: " << error.what() << '\n';
    return 1;
  }
}
