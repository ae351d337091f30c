/*
 * Describes the application services to the reflection registry, so that they can be reached by
 * name, and registers them under "App". `Instance` goes through `MainService`, so it raises an
 * error while there is no main core or the core lacks that service.
 */
#include "platform/app/AppTypes.h"

#include "platform/engine/BoxedTask.h"
#include "platform/engine/EngineTypes.h"
#include "platform/reflect/Registry.h"

namespace App {

// The quoted names are separate from the C++ ones, so renaming a method here leaves its reflected
// name as it was.
void Describe(Reflect::TypeBuilder<FileSystem>& type) {
  type.LiveClass("App.FileSystem", Reflect::Scripted())
      .StaticProperty("Instance", &MainService<FileSystem>, nullptr)
      .Method("Exists", &FileSystem::Exists)
      .Method("LoadText", &FileSystem::LoadText)
      .Method("LoadTemplate", &FileSystem::LoadTemplate)
      .Method("LoadTextAsync", &FileSystem::LoadTextAsync)
      .Method("LoadTemplateAsync", &FileSystem::LoadTemplateAsync)
      .Method("LoadSceneAsync", &FileSystem::LoadSceneAsync);
}

void Describe(Reflect::TypeBuilder<UiKit>& type) {
  type.LiveClass("App.UiKit", Reflect::Scripted())
      .StaticProperty("Instance", &MainService<UiKit>, nullptr)
      .Method("OpenAsync", &UiKit::OpenAsync);
}

void RegisterAppTypes() { Reflect::Register<FileSystem, UiKit, UiPage>("App"); }

}  // namespace App
