#include "game/shell/update/DataFolderClaim.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/base/Errors.h"
#include "platform/os/Descriptor.h"
#include "platform/os/Folders.h"

namespace {

/// Beside the update's folders; other programs may take it with `flock` too.
constexpr const char* kLockFile = "in-use.lock";

}  // namespace

void ClaimDataFolder(const std::filesystem::path& folder) {
  // Held until the process ends: a lock that was let go could be taken by another client while files still arrive.
  static std::map<std::filesystem::path, Os::Descriptor> held;
  const std::filesystem::path key = std::filesystem::absolute(folder).lexically_normal();
  if (held.contains(key)) return;
  Os::CreateFolder(key);
  const std::filesystem::path lock = key / kLockFile;
  Os::Descriptor file(open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!file) throw IoError(fmt::format("Cannot open {}: {}", lock.string(), std::strerror(errno)));
  while (flock(file.Number(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      throw IoError(fmt::format("The data folder {} is in use by another client. Give each client a folder of its own.",
                                key.string()));
    }
    throw IoError(fmt::format("Cannot lock {}: {}", lock.string(), std::strerror(errno)));
  }
  held.emplace(key, std::move(file));
}
