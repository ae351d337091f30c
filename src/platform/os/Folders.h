#pragma once

#include <filesystem>

namespace Os {

/// The application's own folder for what outlasts a run; it is created when asked for. Until one is set it is
/// $VORTELLA_DATA, or else "vortella" in the user's data folder.
[[nodiscard]] std::filesystem::path PersistentDataPath();

/// An empty path brings the default back.
void SetPersistentDataPath(std::filesystem::path path);

/// Creates the folder and those above it, unless they exist. Throws `IoError`.
void CreateFolder(const std::filesystem::path& path);

}  // namespace Os
