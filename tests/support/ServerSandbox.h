#pragma once

#include <filesystem>

#include "platform/os/Folders.h"
#include "platform/os/Hosts.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace Testing {

/// What a test makes before its servers: a data folder of their own, loopback as the host's address, and their log.
class ServerSandbox {
 public:
  ServerSandbox() {
    Os::SetPersistentDataPath(folder.Path());
    Os::SetOwnHostName("127.0.0.1");
  }

  /// Starts `server` on a free port of 127.0.0.1 and returns that port.
  template <class Server>
  static std::uint16_t StartOnLoopback(Server& server) {
    server.BindAddress = Os::IpAddress::Loopback();
    server.Start(0);
    return server.Port;
  }

  /// How many entries a folder has.
  [[nodiscard]] static int EntriesOf(const std::filesystem::path& path) {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(path), {}));
  }

  [[nodiscard]] int SpillFiles() const { return EntriesOf(folder / "reliable"); }

  TempFolder folder;
  LogCapture log;
};

}  // namespace Testing
