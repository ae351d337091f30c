/*
 * Boots the game as a single coroutine: the resource update is awaited first, and the core is
 * built and run only once that has finished without an exception.
 */
#include "game/boot/AppStartup.h"

#include "game/boot/AppBootstrap.h"
#include "game/boot/UIKitPipelineEX.h"
#include "game/shell/update/DownloadedRes.h"
#include "platform/app/FileSystem.h"
#include "platform/app/UiKit.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Log.h"

namespace Pimsel::Example {

Host::Task<> AppStartup::Start() {
  try {
    co_await DownloadedRes::Insance()->InitAsync();
  } catch (...) {
    // Set before the rethrow, which skips CreateCore.
    hasUpdateFailed_ = true;
    throw;
  }
  co_await CreateCore().Run();
}

App::Core& AppStartup::CreateCore() {
  App::Core& core = App::Core::Create();
  core.Add<App::FileSystem>();
  core.Add<App::UiKit>();
  core.Add<Script::Interpreter>();
  // The hooks look up Interpreter and UiKit in their OnInit, hence the services are added first.
  core.AddBootstrap<AppBootstrap>();
  core.AddBootstrap<UIKitPipelineEX>();
  core.onStartFailure = [](std::string_view, const std::exception_ptr& error) { Host::Log::Exception(error); };
  return core;
}

void AppStartup::Describe(Reflect::TypeBuilder<AppStartup>& type) {
  type.LiveClass("Pimsel.Example.AppStartup").Base<Host::Component>();
}

}  // namespace Pimsel::Example
