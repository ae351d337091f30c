/*
 * Serves files, templates and scenes by passing each path to the engine's assets, whose roots
 * `Start` sets. The asynchronous forms wait for the next frame and then load in one go.
 */
#include "platform/app/FileSystem.h"

#include "platform/app/PackageLayout.h"
#include "platform/engine/Application.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Waits.h"

namespace App {

Host::Task<> FileSystem::Start(Core&) {
  // The package folder stands before the built-in one, which gives its files precedence.
  Host::Assets::Current().SetRoots({PackageRoot() / kAssetsFolder, Host::Application::Current().builtInFolder});
  co_return;
}

bool FileSystem::Exists(const std::string& path) const { return Host::Assets::Current().Exists(path); }

std::string FileSystem::LoadText(const std::string& path) const {
  return std::string(AsText(Host::Assets::Current().ReadBytes(path)));
}

std::shared_ptr<Host::SceneObject> FileSystem::LoadTemplate(const std::string& path) const {
  return Host::Assets::Current().LoadTemplate(path);
}

// The path is taken by value because the caller's string may be gone when the coroutine resumes.
Host::Task<std::string> FileSystem::LoadTextAsync(std::string path) const {
  co_await Host::NextFrame();
  co_return LoadText(path);
}

Host::Task<std::shared_ptr<Host::SceneObject>> FileSystem::LoadTemplateAsync(std::string path) const {
  co_await Host::NextFrame();
  co_return LoadTemplate(path);
}

Host::Task<> FileSystem::LoadSceneAsync(std::string path) const {
  co_await Host::NextFrame();
  // `ReadScene` runs before `Replace` is called, so a file that fails to read throws while the old
  // scene is untouched.
  co_await Host::Scene::Current().Replace(Host::Assets::Current().ReadScene(path));
}

}  // namespace App
