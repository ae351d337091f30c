#pragma once

#include <memory>
#include <string>

#include "platform/app/Core.h"
#include "platform/engine/SceneObject.h"

namespace App {

/// The virtual file system. From its start on, an asset that has been downloaded takes the place of the built-in one
/// of the same path. A path that is missing, or would leave its folder, is an error.
class FileSystem final : public Service {
 public:
  [[nodiscard]] std::string_view Name() const override { return "FileSystem"; }
  Host::Task<> Start(Core& core) override;

  [[nodiscard]] bool Exists(const std::string& path) const;

  /// The file's content, which need not be text.
  [[nodiscard]] std::string LoadText(const std::string& path) const;

  /// Shared by all who load it; `Host::Instantiate` makes copies.
  [[nodiscard]] std::shared_ptr<Host::SceneObject> LoadTemplate(const std::string& path) const;

  // These end, or fail, in a later frame.

  Host::Task<std::string> LoadTextAsync(std::string path) const;
  Host::Task<std::shared_ptr<Host::SceneObject>> LoadTemplateAsync(std::string path) const;

  /// Replaces the running scene, and ends when the new one has woken. A bad file leaves the scene as it is.
  Host::Task<> LoadSceneAsync(std::string path) const;
};

}  // namespace App
