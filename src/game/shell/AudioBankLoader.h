#pragma once

#include <array>
#include <string>
#include <vector>

/// Loads the game's sound banks from the virtual file system, each once.
class AudioBankLoader {
 public:
  void Start() { OnSuccessFile(); }

  /// A bank that fails does not stop the others.
  void OnSuccessFile();

  /// Logs a failure and answers false; the next call tries that bank again.
  bool LoadBank(const std::string& bankname);

  std::array<std::string, 5> mFristLoadList = {"Master", "Master.strings", "战斗音效", "UI音效", "背景音乐"};
  std::vector<std::string> mHaveLoadBank;
};
