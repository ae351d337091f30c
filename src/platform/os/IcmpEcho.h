#pragma once

#include "platform/base/Bytes.h"
#include "platform/base/Clock.h"
#include "platform/os/EndPoint.h"

namespace Os {

/// Sends one echo request, not to be fragmented, and returns whether its reply came in time. Throws `SocketError` when
/// the system lets this process send no ICMP at all.
[[nodiscard]] bool IcmpEcho(IpAddress address, ByteView payload, Duration timeout);

}  // namespace Os
