#include "net/server/AddressProof.h"

#include <random>

#include "net/wire/Fields.h"
#include "net/wire/Payloads.h"

namespace Net::Server {
namespace {

/// 64 bits that a peer cannot predict.
std::uint64_t RandomKey(std::random_device& source) { return std::uint64_t{source()} << 32 | source(); }

/// The stamp with the key's bits flipped: what goes out, and what comes back unmasked.
Bytes Masked(ByteView stamp, std::uint64_t key) {
  return Wire::PackFields(Wire::ReadField<std::uint64_t>(stamp, 0).value_or(0) ^ key);
}

}  // namespace

AddressProof::AddressProof() {
  // The system's random source, which takes no descriptor, so that a server short of them still admits.
  std::random_device source("getentropy");
  probeKey_ = RandomKey(source);
  pingKey_ = RandomKey(source);
}

Bytes AddressProof::Stamp(TimePoint now, Kind kind) const { return Masked(Wire::PackPing(now), KeyOf(kind)); }

std::optional<AddressProof::Echo> AddressProof::Read(ByteView echo, TimePoint now, Duration limit) const {
  if (!Wire::IsPing(echo)) return std::nullopt;
  for (const Kind kind : {Kind::Ping, Kind::Probe}) {
    if (const auto ms = Wire::RoundTripMs(Masked(echo, KeyOf(kind)), now, limit)) return Echo{kind, *ms};
  }
  return std::nullopt;
}

}  // namespace Net::Server
