#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/AndroidBridge.h"
#include "platform/engine/Service.h"

namespace Host {

/// What the program that starts an engine tells it.
struct ApplicationFacts {
  std::string version = "1.0";

  /// Empty for the operating system layer's default.
  std::filesystem::path dataFolder;

  /// The read-only files that come with the application.
  std::filesystem::path builtInFolder;

  /// The scene files by build index, as asset paths.
  std::vector<std::string> scenes;
};

class Application : public Service<Application>, public ApplicationFacts {
 public:
  explicit Application(ApplicationFacts facts);
  ~Application();

  /// Both folders are created when asked for. What is in the cache folder may be gone at the next start.
  [[nodiscard]] std::filesystem::path PersistentDataPath() const;
  [[nodiscard]] std::filesystem::path CachePath() const;

  /// 32 hexadecimal digits, drawn once and kept in the data folder.
  [[nodiscard]] std::string DeviceId() const;

  [[nodiscard]] static int ProcessorCount();

  /// Frames a second for `Engine::Run`; 0 or less is as fast as it can.
  int targetFrameRate = 60;

  /// Whether `Engine::Run` goes on with the scene while `focused` is false.
  bool runInBackground = false;

  /// Kept by the back end.
  bool focused = true;

  std::shared_ptr<AndroidBridge> android = std::make_shared<AndroidBridge>();
};

}  // namespace Host
