/*
 * Writes each composed bank to its own file in the folder given as the argument, and reports a
 * std::exception with exit status 1.
 */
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
    for (const auto& [name, sounds] : Synth::ComposeBanks()) {
      using enum std::filesystem::perms;
      const std::filesystem::path file = folder / (name + ".bytes");
      Os::ReplaceFile(file, Audio::WriteBank(sounds));
      // Replaces the file's whole mode, giving 0644 whatever it had before.
      std::filesystem::permissions(file, owner_read | owner_write | group_read | others_read);
    }
  } catch (const std::exception& error) {
    std::cerr << "soundbanks: " << error.what() << '\n';
    return 1;
  }
}
