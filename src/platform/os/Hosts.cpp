#include "platform/os/Hosts.h"

#include <fmt/core.h>
#include <netdb.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/os/SocketError.h"

namespace Os {
namespace {

constexpr unsigned kTcpListening = 0x0A;

struct HostChoice {
  std::mutex mutex;
  std::string name;
};

HostChoice& ChosenName() {
  static HostChoice choice;
  return choice;
}

HostAddress ToHostAddress(const addrinfo& entry) {
  std::array<char, NI_MAXHOST> text{};
  getnameinfo(entry.ai_addr, entry.ai_addrlen, text.data(), text.size(), nullptr, 0, NI_NUMERICHOST);
  return {text.data(), IpAddress::Parse(text.data())};
}

/// Appends the local ports of the rows of a kernel socket table whose state passes `accepts`.
void ReadPorts(const std::string& table, bool (*accepts)(unsigned state), std::vector<int>& ports) {
  for (const char* version : {"", "6"}) {
    std::ifstream rows("/proc/net/" + table + version);
    for (std::string row; std::getline(rows, row);) {
      std::string slot, local, remote;
      unsigned state = 0;
      if (std::istringstream(row) >> slot >> local >> remote >> std::hex >> state && accepts(state)) {
        ports.push_back(std::stoi(local.substr(local.find(':') + 1), nullptr, 16));
      }
    }
  }
}

}  // namespace

std::vector<HostAddress> AddressesOf(const std::string& host) {
  addrinfo wanted{};
  wanted.ai_socktype = SOCK_DGRAM;
  addrinfo* first = nullptr;
  if (const int code = getaddrinfo(host.c_str(), nullptr, &wanted, &first); code != 0) {
    throw SocketError(fmt::format("Cannot resolve \"{}\": {}", host, gai_strerror(code)));
  }
  const std::unique_ptr<addrinfo, void (*)(addrinfo*)> owner(first, freeaddrinfo);
  std::vector<HostAddress> addresses;
  for (const addrinfo* entry = first; entry != nullptr; entry = entry->ai_next) {
    addresses.push_back(ToHostAddress(*entry));
  }
  return addresses;
}

EndPoint Resolve(const std::string& host, int port) {
  if (port < 0 || port > 65535) throw ArgumentOutOfRangeError("port");
  if (const auto address = IpAddress::Parse(host)) return {*address, static_cast<std::uint16_t>(port)};
  for (const HostAddress& address : AddressesOf(host)) {
    if (address.ipv4) return {*address.ipv4, static_cast<std::uint16_t>(port)};
  }
  throw SocketError(fmt::format("Cannot resolve \"{}\": It has no IPv4 address", host));
}

std::string OwnHostName() {
  HostChoice& choice = ChosenName();
  const std::lock_guard lock(choice.mutex);
  if (!choice.name.empty()) return choice.name;
  std::array<char, NI_MAXHOST> name{};
  if (gethostname(name.data(), name.size() - 1) != 0) throw SocketError("read the host name", errno);
  return name.data();
}

void SetOwnHostName(std::string name) {
  HostChoice& choice = ChosenName();
  const std::lock_guard lock(choice.mutex);
  choice.name = std::move(name);
}

std::vector<int> PortsInUse() {
  std::vector<int> ports;
  ReadPorts(
      "tcp", [](unsigned state) { return state == kTcpListening; }, ports);
  ReadPorts(
      "udp", [](unsigned) { return true; }, ports);
  ReadPorts(
      "tcp", [](unsigned state) { return state != kTcpListening; }, ports);
  return ports;
}

}  // namespace Os
