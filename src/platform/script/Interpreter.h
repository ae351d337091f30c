#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/app/Core.h"
#include "platform/script/CallbackShapes.h"
#include "platform/script/Object.h"

namespace Script {

class Machine;

/// Runs the application's script, which reaches what is marked `Reflect::Scripted` in the types that were registered
/// before this service was made. docs/scripting.md has the script's side. Main thread only.
class Interpreter final : public App::Service {
 public:
  /// In the virtual file system.
  static constexpr std::string_view kFolder = "scripts";
  static constexpr const char* kEntryPath = "scripts/main.lua";

  Interpreter();
  ~Interpreter() override;

  [[nodiscard]] std::string_view Name() const override { return "Interpreter"; }

  /// Runs the entry file up to its first wait. An error until then fails the start; a later one is logged.
  Host::Task<> Start(App::Core& core) override;

  /// The script's tasks stop, and its callbacks do nothing from now on.
  void Stop() override;

  /// Runs `source` as a task, with `arguments` as its `...`. `path` is for error messages.
  Host::Task<Boxed> Run(std::string_view source, const std::string& path, std::vector<Boxed> arguments = {});

  /// Runs a piece of the host's own script code, which does not wait, and raises its error.
  void Install(std::string_view source, const std::string& name, std::vector<Boxed> arguments = {});

  /// At first there are none.
  [[nodiscard]] CallbackShapes& Shapes();

 private:
  [[nodiscard]] Machine& GetMachine() const;

  std::unique_ptr<Machine> machine_;
};

}  // namespace Script
