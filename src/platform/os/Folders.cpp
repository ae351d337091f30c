#include "platform/os/Folders.h"

#include <fmt/core.h>

#include <cstdlib>
#include <mutex>

#include "platform/base/Errors.h"

namespace Os {
namespace {

struct FolderChoice {
  std::mutex mutex;
  std::filesystem::path path;
};

FolderChoice& ChosenFolder() {
  static FolderChoice choice;
  return choice;
}

std::filesystem::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::filesystem::path DefaultFolder() {
  if (auto own = FromEnvironment("VORTELLA_DATA"); !own.empty()) return own;
  if (const auto data = FromEnvironment("XDG_DATA_HOME"); !data.empty()) return data / "vortella";
  if (const auto home = FromEnvironment("HOME"); !home.empty()) return home / ".local/share/vortella";
  return std::filesystem::absolute(".vortella");
}

}  // namespace

std::filesystem::path PersistentDataPath() {
  FolderChoice& choice = ChosenFolder();
  const std::lock_guard lock(choice.mutex);
  auto path = choice.path.empty() ? DefaultFolder() : choice.path;
  CreateFolder(path);
  return path;
}

void SetPersistentDataPath(std::filesystem::path path) {
  FolderChoice& choice = ChosenFolder();
  const std::lock_guard lock(choice.mutex);
  choice.path = std::move(path);
}

void CreateFolder(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) throw IoError(fmt::format("Cannot create {}: {}", path.string(), error.message()));
}

}  // namespace Os
