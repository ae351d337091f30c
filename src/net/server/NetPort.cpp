#include "net/server/NetPort.h"

#include <algorithm>

#include "containers/NDebug.h"
#include "platform/os/Hosts.h"

namespace Net::Share {
namespace {

bool IsAmong(int port, const std::vector<int>& ports) { return std::ranges::find(ports, port) != ports.end(); }

}  // namespace

int NetPort::GetFirstAvailablePort(int startPort, int MaxPort) {
  const std::vector<int> used = PortIsUsed();
  for (int port = startPort; port < MaxPort; ++port) {
    if (!IsAmong(port, used)) return port;
  }
  return -1;
}

bool NetPort::PortIsAvailable(int port) { return !IsAmong(port, PortIsUsed()); }

std::vector<int> NetPort::PortIsUsed() { return Os::PortsInUse(); }

std::string NetPort::GetIP() {
  std::string first;
  for (const Os::HostAddress& address : Os::AddressesOf(Os::OwnHostName())) {
    NDebug::Log(address.text + (address.ipv4 ? " InterNetwork" : " InterNetworkV6"));
    if (address.ipv4 && first.empty()) first = address.text;
  }
  return first;
}

}  // namespace Net::Share
