/*
 * Makes the engine's core classes reachable by name through the reflection registry. The Describe
 * overloads give scripts their names, properties and methods, and RegisterEngineTypes hands those
 * types and the maths, graphics and UI types to the registry. A component name passes through
 * ComponentType to a registered type, from there to CreateComponent or GetComponent, and
 * AddComponent also attaches the result. Lookups read the registry, so they find only what has
 * been registered by then.
 */
#include "platform/engine/EngineTypes.h"

#include <fmt/core.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"

namespace Host {

using Reflect::Scripted;
using Reflect::TypeBuilder;

const Reflect::Type& ComponentType(std::string_view name) {
  // The name as given goes first: "Camera" is looked up as "Camera" and then as "Host.Camera".
  for (const std::string& fullName : {std::string(name), fmt::format("Host.{}", name)}) {
    const Reflect::Type* type = Reflect::FindType(fullName);
    // A registered type that is not a component does not end the search; the loop goes on to the
    // next candidate.
    if (type != nullptr && type->DerivesFrom(Reflect::TypeOf<Component>())) return *type;
  }
  throw ArgumentError(fmt::format("no component type is named \"{}\"", name));
}

std::shared_ptr<Component> CreateComponent(const Reflect::Type& type) {
  return type.Create().As<std::shared_ptr<Component>>();
}

Ref<Component> GetComponent(const SceneObject& object, const Reflect::Type& type) {
  for (const auto& component : object.Components()) {
    // Tests the type that the view reports, so a search for Host.Ribbon also finds a
    // Host.LineRenderer, which names Ribbon as its base.
    if (Reflect::ViewOf(*component).type->DerivesFrom(type)) return component;
  }
  return nullptr;
}

void Describe(TypeBuilder<Component>& type) {
  type.LiveClass("Host.Component", Scripted())
      .Property("owner", &Component::Owner, nullptr)
      .Property("enabled", &Component::IsEnabled, &Component::SetEnabled);
}

void Describe(TypeBuilder<SceneObject>& type) {
  const auto get = [](SceneObject& self, const std::string& name) { return GetComponent(self, ComponentType(name)); };
  const auto add = [](SceneObject& self, const std::string& name) {
    // The name is resolved and the component created before Attach, so an unknown name throws
    // while the object is still unchanged.
    auto component = CreateComponent(ComponentType(name));
    self.Attach(component);
    return component;
  };
  type.LiveClass("Host.SceneObject", Scripted())
      .Field("name", &SceneObject::name)
      .Property("active", &SceneObject::IsActive, &SceneObject::SetActive)
      .Property("position", &SceneObject::Position, &SceneObject::SetPosition)
      .Property("localPosition", &SceneObject::LocalPosition, &SceneObject::SetLocalPosition)
      .Property("localScale", &SceneObject::LocalScale, &SceneObject::SetLocalScale)
      .Method("SetParent", [](SceneObject& self, SceneObject* parent) { self.SetParent(parent, Keep::LocalPose); })
      .Method("Find", &SceneObject::Find)
      .Method("GetComponent", get)
      .Method("AddComponent", add)
      .Method("Destroy", &SceneObject::Destroy);
}

void Describe(TypeBuilder<Scene>& type) {
  // A function pointer carries no default arguments, so the call with only a source needs its own
  // lambda beside the full Instantiate.
  type.LiveClass("Host.Scene", Scripted())
      .StaticMethod("Find", [](std::string_view path) { return Scene::Current().Find(path, Search::IncludeInactive); })
      .StaticMethod("Instantiate", [](SceneObject& source) -> SceneObject& { return Instantiate(source); })
      .StaticMethod("Instantiate", &Instantiate)
      .StaticMethod("Load", [](int buildIndex) { Scene::Current().Load(buildIndex); });
}

void Describe(TypeBuilder<Settings>& type) {
  type.LiveClass("Host.Settings", Scripted())
      .StaticMethod("GetString", [](std::string_view key) { return Settings::Current().GetString(key); })
      .StaticMethod("SetString", [](std::string key, std::string text) { Settings::Current().SetString(key, text); });
}

void Describe(TypeBuilder<Engine>& type) {
  // Current() is called inside the lambdas, when a script uses the member, so describing the type
  // does not itself ask for a running engine.
  type.LiveClass("Host.Engine", Scripted())
      .StaticProperty(
          "seconds", [] { return Time::Current().Seconds(); }, nullptr)
      .StaticMethod("Quit", [] { Engine::Current().Quit(); });
}

void Describe(TypeBuilder<Key>& type) {
  using enum Key;
  type.Enum("Host.Key").Enumerator("None", None).Enumerator("Backspace", Backspace).Enumerator("Tab", Tab);
  type.Enumerator("Enter", Enter).Enumerator("Escape", Escape).Enumerator("Space", Space);
  // Names are upper case but values are lower case: 'C' - 'A' + 'a' is 99, the value of Key::C.
  for (char letter = 'A'; letter <= 'Z'; ++letter) type.Enumerator({&letter, 1}, static_cast<Key>(letter - 'A' + 'a'));
  type.Enumerator("Up", Up).Enumerator("Down", Down).Enumerator("Left", Left).Enumerator("Right", Right);
  type.Enumerator("MouseLeft", MouseLeft).Enumerator("MouseRight", MouseRight).Enumerator("MouseMiddle", MouseMiddle);
}

void RegisterEngineTypes() {
  RegisterMathTypes();
  Reflect::Register<Component, SceneObject, Scene, Settings, Engine, Key>("Host");
  Detail::RegisterGraphicsTypes();
  Detail::RegisterUiTypes();
}

}  // namespace Host
