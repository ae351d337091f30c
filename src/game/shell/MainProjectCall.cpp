#include "game/shell/MainProjectCall.h"

#include "platform/engine/EngineTypes.h"
#include "platform/engine/Scene.h"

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
      .Method("StartCall", &MainProjectCall::StartCall)
      .Method("RegisterUpdateEvent", &MainProjectCall::RegisterUpdateEvent);
}
