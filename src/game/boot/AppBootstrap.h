#pragma once

#include "platform/script/Interpreter.h"

namespace Pimsel::Example {

/// Gives the script what it needs in order to hand its own classes and functions to the game.
class AppBootstrap final : public App::Bootstrap {
 public:
  void OnInit(App::Core& core) override { RegisterScriptBindings(core.Get<Script::Interpreter>()); }

  static void RegisterScriptBindings(Script::Interpreter& interpreter);
};

}  // namespace Pimsel::Example
