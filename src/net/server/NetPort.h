#pragma once

#include <string>
#include <vector>

namespace Net::Share {

/// Questions about this host's ports and address. Each call takes a fresh look.
class NetPort {
 public:
  NetPort() = delete;

  /// The first free port from `startPort` up to, but not including, `MaxPort`; -1 when there is none.
  [[nodiscard]] static int GetFirstAvailablePort(int startPort, int MaxPort);
  [[nodiscard]] static bool PortIsAvailable(int port);

  /// The ports of TCP listeners, of UDP sockets and of TCP connections, in that order and with repeats.
  [[nodiscard]] static std::vector<int> PortIsUsed();

  /// The first IPv4 address of `Os::OwnHostName`, or an empty text. Logs every address that the name has.
  [[nodiscard]] static std::string GetIP();
};

}  // namespace Net::Share
