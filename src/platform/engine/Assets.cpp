/*
 * Turns asset paths into files below the root folders, and reads, parses and caches what they
 * hold. Each load goes through `Require` and so through the checks in `Locate`. Scene files are
 * also read inside `ReadNested`, whose stack `reading_` tells a nested read which files are still
 * open around it.
 */
#include "platform/engine/Assets.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/engine/SceneFile.h"
#include "platform/os/File.h"

namespace Host {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kDeepestNesting = 16;

// Works on the parts of the path alone, without the disk: "a/../b" is refused although it would
// end up inside, while "a..b" passes.
bool StaysInside(const fs::path& relative) {
  return relative.is_relative() && std::ranges::find(relative, "..") == relative.end() &&
         relative.native().find('\0') == std::string::npos;
}

}  // namespace

Bytes Assets::ReadBytes(const std::string& path) const { return Os::ReadFile(Require(path)); }

std::shared_ptr<SceneObject> Assets::LoadTemplate(const std::string& path) {
  const fs::path file = Require(path);
  // The key is the resolved file, so two spellings of one path share an entry. A read that throws
  // adds none, and the next call tries again.
  if (!templates_.contains(file)) templates_.emplace(file, ReadScene(path));
  return templates_[file];
}

std::shared_ptr<Texture> Assets::LoadTexture(const std::string& path) {
  const fs::path file = Require(path);
  if (!textures_.contains(file)) textures_.emplace(file, std::make_shared<Texture>(Os::ReadFile(file)));
  return textures_[file];
}

std::shared_ptr<SceneObject> Assets::ReadScene(const std::string& path) {
  std::shared_ptr<SceneObject> tree;
  ReadNested(path, [&](std::string_view text) { tree = ParseSceneFile(text, fs::path(path).stem()); });
  return tree;
}

std::vector<Ref<SceneObject>> Assets::LoadedTemplates() const {
  std::vector<Ref<SceneObject>> loaded;
  for (const auto& [file, tree] : templates_) {
    if (!tree->IsDestroyed()) loaded.emplace_back(tree);
  }
  return loaded;
}

void Assets::ReadNested(const std::string& path, FunctionRef<void(std::string_view)> read) {
  if (std::ranges::count(reading_, path) > 0) throw FormatError(fmt::format("{} refers to itself", path));
  // With 16 files open, the seventeenth is refused. This also ends a cycle that the check above
  // misses because it compares paths as they are spelled.
  if (reading_.size() >= kDeepestNesting) throw FormatError(fmt::format("{} is nested in too many files", path));
  const Bytes content = ReadBytes(path);
  reading_.push_back(path);
  try {
    read(AsText(content));
  } catch (const std::exception& error) {
    // Without this, a later read of the same path would be taken for a cycle. Each level puts its
    // own path in front, so an error reads "outer: inner: message".
    reading_.pop_back();
    throw FormatError(fmt::format("{}: {}", path, error.what()));
  }
  reading_.pop_back();
}

std::optional<fs::path> Assets::Locate(const std::string& path) const {
  const auto refuse = [&] { return ArgumentError(fmt::format("The asset path \"{}\" leaves its folder.", path)); };
  if (!StaysInside(path)) throw refuse();
  for (const fs::path& root : roots_) {
    std::error_code missing;
    // Resolves links, so that the check below sees where the file really lies. A missing file only
    // sets the error code, and the search goes on with the next root.
    fs::path file = fs::canonical(root / path, missing);
    if (root.empty() || missing || !fs::is_regular_file(file, missing)) continue;
    if (!StaysInside(file.lexically_relative(fs::canonical(root)))) throw refuse();
    return file;
  }
  return std::nullopt;
}

fs::path Assets::Require(const std::string& path) const {
  if (auto file = Locate(path)) return *file;
  throw IoError(fmt::format("There is no asset \"{}\".", path));
}

}  // namespace Host
