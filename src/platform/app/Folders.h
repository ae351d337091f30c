#pragma once

#include <filesystem>
#include <string_view>

#include "platform/os/Folders.h"

namespace App {

/// The name of this platform's folder, on the resource server and on the device.
#ifdef __ANDROID__
inline constexpr std::string_view kPlatformFolder = "android";
#else
inline constexpr std::string_view kPlatformFolder = "gnu_linux_64";
#endif

/// Where the downloaded resources are kept.
[[nodiscard]] inline std::filesystem::path DownloadFolder() {
  return Os::PersistentDataPath() / "vfs" / kPlatformFolder;
}

}  // namespace App
