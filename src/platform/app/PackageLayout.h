#pragma once

#include <filesystem>
#include <string_view>

/// Where the downloaded resources are. The folder for a platform on the resource server has the same layout.
namespace App {

/// Below the package root: the asset files, and the records that describe them.
inline constexpr std::string_view kAssetsFolder = "vfs_root";
inline constexpr std::string_view kRecordsFolder = "vfs_data";
/// On the device only: assets that are still arriving, or whose hash is not yet checked. No path of an asset leads
/// here.
inline constexpr std::string_view kUncheckedFolder = "vfs_unchecked";

/// "android", "gnu_linux_64" and so on.
[[nodiscard]] std::string_view PlatformName();

/// The platform's folder of the virtual file system, in the application's data folder.
[[nodiscard]] std::filesystem::path PackageRoot();

}  // namespace App
