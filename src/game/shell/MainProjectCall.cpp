#include "game/shell/MainProjectCall.h"

#include "platform/engine/BoxedTask.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Scene.h"

namespace {

/// A function of the script is taken as a task, since only then does its error come back rather than go to the log.
using ScriptCall = std::function<Host::Task<>()>;

/// Raises the error that `call` meets before its first wait. Empty when `call` is.
std::function<void()> Raising(ScriptCall call) {
  if (!call) return nullptr;
  return [call = std::move(call)] {
    if (const Host::Task<> task = call(); task && task.IsDone()) task.Result();
  };
}

}  // namespace

Host::Ref<MainProjectCall> MainProjectCall::Instance() {
  if (_Instance) return _Instance;
  _Instance = Host::Scene::Current().FindFirst<MainProjectCall>();
  if (!_Instance) _Instance = Host::SceneObject::Create("MainProjectCall").Add<MainProjectCall>();
  _Instance->Owner().KeepAcrossScenes();
  return _Instance;
}

void MainProjectCall::StartCall(const std::function<void()>& call) const {
  if (call) call();
}

Host::Task<> MainProjectCall::StartCallAsync(std::function<Host::Task<>()> call) {
  if (!call) throw NullReferenceError();
  co_await call();
}

void Describe(Reflect::TypeBuilder<MainProjectCall>& type) {
  type.LiveClass("MainProjectCall", Reflect::Scripted())
      .Base<Host::Component>()
      .StaticProperty("Instance", &MainProjectCall::Instance, nullptr)
      .Method("StartCall", [](MainProjectCall& self, ScriptCall call) { self.StartCall(Raising(call)); })
      .Method("RegisterUpdateEvent", [](MainProjectCall& self, ScriptCall e) { self.RegisterUpdateEvent(Raising(e)); });
}
