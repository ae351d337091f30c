/*
 * Creates the application's core, starts its services one after another between two rounds of
 * hooks, and ends it on quit or restart.
 */
#include "platform/app/Core.h"

#include <ranges>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace App {
namespace {

std::weak_ptr<Core>& MainCore() {
  static std::weak_ptr<Core> core;
  return core;
}

}  // namespace

Core& Core::Create() {
  if (Core* earlier = Main()) earlier->End(&Bootstrap::OnAppRestart);
  const std::shared_ptr<Core> core(new Core);
  // The handler is its only owner.
  Host::Engine::Current().On(Host::Phase::Quit).Add([core] { core->End(&Bootstrap::OnQuit); });
  // Only a weak reference, so `Main` gives null once the quit handler that owns the core is gone.
  MainCore() = core;
  return *core;
}

Core* Core::Main() { return MainCore().lock().get(); }

Host::Task<> Core::Run() {
  for (const auto& hook : hooks_) Host::Log::Guard([&] { hook->OnInit(*this); });
  for (const auto& service : services_) {
    try {
      co_await service->Start(*this);
    } catch (...) {
      hasFailed_ = true;
      if (!onStartFailure) throw;
      onStartFailure(service->Name(), std::current_exception());
      co_return;
    }
  }
  for (const auto& hook : hooks_) Host::Log::Guard([&] { hook->OnStart(*this); });
}

void Core::End(void (Bootstrap::*hook)()) {
  // A core ended by a restart still has its quit handler, whose call must then do nothing.
  if (std::exchange(ended_, true)) return;
  OwnedTasks().StopAll();
  for (const auto& bootstrap : hooks_) Host::Log::Guard([&] { (*bootstrap.*hook)(); });
  // Stopped in reverse, since later services build on earlier ones.
  for (const auto& service : std::views::reverse(services_)) Host::Log::Guard([&] { service->Stop(); });
}

}  // namespace App
