#pragma once

#include <chrono>

#include "platform/base/Bytes.h"

namespace Flood {

/// A gzipped datagram of `relays` raw records of `LocalRT`, each of 60,000 zero bytes, which the server sends back to
/// their sender: about a thousandth of what they unpack to.
[[nodiscard]] Bytes RelaysToSelfDatagram(int relays);

/// A peer that never acknowledges stays known to the server by sending a heartbeat request this often.
inline constexpr auto kKeepAlivePeriod = std::chrono::seconds(2);

}  // namespace Flood
