#pragma once

#include <filesystem>
#include <vector>

namespace Arena {

/// Replaces this platform's folder in `tree` with what docs/resources.md describes: the configuration file, and the
/// files of `assetFolders` as the one group "main". Of two files with one path, the later folder's counts.
void PackResources(const std::filesystem::path& configuration, const std::vector<std::filesystem::path>& assetFolders,
                   const std::filesystem::path& tree);

}  // namespace Arena
