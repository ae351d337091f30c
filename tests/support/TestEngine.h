#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "support/TempFolder.h"
#include "support/WaitUntil.h"

namespace Testing {

/// Collects the engine's log in place of the terminal.
class EngineLog {
 public:
  EngineLog() { Host::Log::Written().Add(handler_); }
  ~EngineLog() { Host::Log::Written().Remove(handler_); }

  /// What was written since the last call.
  std::vector<std::string> TakeErrors() { return Take(errors_); }
  std::vector<std::string> TakeMessages() { return Take(messages_); }

 private:
  std::vector<std::string> Take(std::vector<std::string>& lines) {
    const std::lock_guard lock(mutex_);
    return std::exchange(lines, {});
  }

  std::mutex mutex_;
  std::vector<std::string> errors_;
  std::vector<std::string> messages_;
  Handler<Host::Log::Level, const std::string&> handler_ = [this](Host::Log::Level level, const std::string& line) {
    const std::lock_guard lock(mutex_);
    (level == Host::Log::Level::Error ? errors_ : messages_).push_back(line);
  };
};

/// An engine with folders of its own, stepped by hand.
struct TestEngine {
  void Step(int frames = 1) {
    while (frames-- > 0) engine.Step();
  }

  /// Steps until `condition` holds, giving other threads time in between; false when it never does.
  template <class Condition>
  [[nodiscard]] bool StepUntil(Condition condition) {
    return WaitUntil([&] { return condition() || (Step(), condition()); });
  }

  /// Takes one frame.
  void Click(const Host::Vector2& position) {
    Host::Input::Current().PressPointer(position);
    Host::Input::Current().ReleasePointer(position);
    Step();
  }

  /// Into the built-in folder.
  void WriteAsset(const std::filesystem::path& path, const std::string& content) const {
    const auto file = folder / "built-in" / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }

  TempFolder folder;
  EngineLog log;
  Host::Engine engine{{.dataFolder = folder / "data", .builtInFolder = folder / "built-in"}};
};

}  // namespace Testing
