#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Service.h"
#include "platform/engine/Texture.h"

namespace Host {

/// The files that scenes are made of. An asset path is relative, with "/" between its parts, and is looked for under
/// each root folder in turn. One that would leave its root, through a link too, raises `ArgumentError`; a missing file
/// raises `IoError`, and a bad one a `FormatError` that names the file and the member.
class Assets : public Service<Assets> {
 public:
  explicit Assets(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

  /// At first the application's built-in folder alone.
  [[nodiscard]] const std::vector<std::filesystem::path>& Roots() const { return roots_; }
  void SetRoots(std::vector<std::filesystem::path> roots) { roots_ = std::move(roots); }

  [[nodiscard]] bool Exists(const std::string& path) const { return Locate(path).has_value(); }
  [[nodiscard]] Bytes ReadBytes(const std::string& path) const;

  /// Each file is read once, and what it holds is shared and lives as long as the engine.
  [[nodiscard]] std::shared_ptr<SceneObject> LoadTemplate(const std::string& path);
  [[nodiscard]] std::shared_ptr<Texture> LoadTexture(const std::string& path);

  /// A new tree each time, for `Scene::Replace`.
  [[nodiscard]] std::shared_ptr<SceneObject> ReadScene(const std::string& path);

  [[nodiscard]] std::vector<Ref<SceneObject>> LoadedTemplates() const;

  /// Runs `read` with the file's text, and refuses a file that is, however indirectly, needed in order to read itself.
  void ReadNested(const std::string& path, FunctionRef<void(std::string_view text)> read);

 private:
  [[nodiscard]] std::optional<std::filesystem::path> Locate(const std::string& path) const;
  [[nodiscard]] std::filesystem::path Require(const std::string& path) const;

  std::vector<std::filesystem::path> roots_;
  std::map<std::filesystem::path, std::shared_ptr<SceneObject>> templates_;
  std::map<std::filesystem::path, std::shared_ptr<Texture>> textures_;
  std::vector<std::string> reading_;
};

}  // namespace Host
