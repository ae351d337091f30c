/*
 * Builds the path of the platform's resource folder, with the platform's name fixed at compile
 * time.
 */
#include "platform/app/PackageLayout.h"

#include "platform/os/Folders.h"

namespace App {

std::string_view PlatformName() {
#ifdef __ANDROID__
  return "android";
#else
  return "gnu_linux_64";
#endif
}

std::filesystem::path PackageRoot() { return Os::PersistentDataPath() / "vfs" / PlatformName(); }

}  // namespace App
