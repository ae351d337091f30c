#pragma once

#include <optional>
#include <string>

#include "platform/base/Guarded.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Describe.h"

namespace Arena {

/// The game as a command: what it prints and how it exits. It outlives the engine, whose log it takes
/// over, and the script reaches it as `Arena.Program`.
class Program : public Host::Service<Program> {
 public:
  /// Without a screen, the update's status line is printed, and a download that needs the retry button ends the
  /// program. With `verbose` the engine's whole log goes to the standard error stream.
  Program(bool headless, bool verbose);
  ~Program();

  /// Quits the engine when the program has ended, and on Ctrl-C.
  void Follow(Host::Engine& engine);

  static void Say(const std::string& line);

  /// Both end the program after this frame. The first of them counts.
  static void Succeed();
  static void Fail(const std::string& reason);

  [[nodiscard]] int ExitCode() const;

  static void Describe(Reflect::TypeBuilder<Program>& type);

 private:
  /// With which the program proves itself when it logs in again under its name, in this run or a later one on the
  /// same data folder. Drawn once and kept in the folder; read when the script first asks, after the update has
  /// claimed the folder. Main thread.
  [[nodiscard]] static const std::string& Secret();

  void OnError(const std::string& message) const;
  void PrintStatus();

  const bool headless_;
  const bool verbose_;
  Handler<Host::Log::Level, const std::string&> logHandler_;
  Guarded<std::optional<std::string>> newError_;  // The latest since the last frame.
  std::string status_;
  std::optional<int> exitCode_;
  std::optional<std::string> secret_;
};

}  // namespace Arena
