/*
 * Looks up the host's own addresses and packs the last IPv4 one as text, then serves that answer
 * from memory until its lifetime ends.
 */
#include "net/server/DiscoveryAnswer.h"

#include "containers/NDebug.h"
#include "net/wire/Payloads.h"
#include "platform/os/Hosts.h"
#include "platform/os/SocketError.h"

namespace Net::Server {
namespace {

constexpr std::chrono::seconds kLifetime(10);

Os::IpAddress LastOwnAddress() {
  Os::IpAddress last = Os::IpAddress::Any();
  try {
    for (const Os::HostAddress& address : Os::AddressesOf(Os::OwnHostName())) last = address.ipv4.value_or(last);
  } catch (const Os::SocketError& error) {
    NDebug::LogWarning(error.what());
  }
  return last;
}

}  // namespace

Bytes DiscoveryAnswer::Get() {
  const std::lock_guard lock(mutex_);
  if (Clock::Steady().Now() >= staleAt_) {
    answer_ = Wire::PackText(LastOwnAddress().ToString());
    // Read afresh, so that the lifetime starts after a slow look-up rather than before it.
    staleAt_ = Clock::Steady().Now() + kLifetime;
  }
  return answer_;
}

}  // namespace Net::Server
