#pragma once

#include "platform/app/Core.h"
#include "platform/engine/Component.h"

namespace Pimsel::Example {

/// The boot scene's component: it waits for the update, and then starts the framework and with it the script.
class AppStartup final : public Host::Component {
 public:
  /// The part that follows the update: a new core with its services and hooks, not yet running.
  static App::Core& CreateCore();

  /// The update has ended with an error, which is in the log, so the framework will never start.
  [[nodiscard]] bool HasUpdateFailed() const { return hasUpdateFailed_; }

  static void Describe(Reflect::TypeBuilder<AppStartup>& type);

 private:
  void OnStart() override { Start(); }
  Host::Task<> Start();

  bool hasUpdateFailed_ = false;
};

}  // namespace Pimsel::Example
