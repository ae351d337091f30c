#include "platform/app/AppTypes.h"

#include "platform/engine/EngineTypes.h"
#include "platform/reflect/Registry.h"

namespace App {

void Describe(Reflect::TypeBuilder<FileSystem>& type) {
  type.LiveClass("App.FileSystem", Reflect::Scripted())
      .StaticProperty("Instance", &MainService<FileSystem>, nullptr)
      .Method("Exists", &FileSystem::Exists)
      .Method("LoadText", &FileSystem::LoadText)
      .Method("LoadTemplate", &FileSystem::LoadTemplate);
}

void Describe(Reflect::TypeBuilder<UiKit>& type) {
  type.LiveClass("App.UiKit", Reflect::Scripted()).StaticProperty("Instance", &MainService<UiKit>, nullptr);
}

void RegisterAppTypes() { Reflect::Register<FileSystem, UiKit, UiPage>("App"); }

}  // namespace App
