#pragma once

#include <optional>
#include <string>

#include "platform/base/Bytes.h"
#include "platform/base/Clock.h"
#include "platform/os/EndPoint.h"

/// The payloads of the protocol's own commands. A parser refuses a payload that a peer has cut short.
namespace Net::Wire {

/// What the retransmission time-out adds to the measured round trip.
inline constexpr double kRtoMarginMs = 100;

/// A ping's payload: a signed count of 100-nanosecond ticks.
inline constexpr std::size_t kPingBytes = 8;

[[nodiscard]] Bytes PackPing(TimePoint now);
/// Whether `payload` holds a time stamp, so that it may be echoed as it is.
[[nodiscard]] bool IsPing(ByteView payload);

/// From a ping's echo. Empty when the round trip would be negative or longer than `limit`: the stamp is not ours.
[[nodiscard]] std::optional<double> RoundTripMs(ByteView echo, TimePoint now, Duration limit);

struct Identity {
  std::int32_t uid = 0;
  std::string text;
};

[[nodiscard]] Bytes PackIdentity(const Identity& identity);
[[nodiscard]] std::optional<Identity> ParseIdentity(ByteView payload);

/// UTF-16, low byte first and without a mark: an identity's text, and the answer to a discovery frame.
[[nodiscard]] Bytes PackText(std::string_view text);
[[nodiscard]] std::string ParseText(ByteView bytes);

/// The answer to a peer-to-peer request.
[[nodiscard]] Bytes PackEndPoint(const Os::EndPoint& point);
/// Throws when the payload is cut short or its numbers are no address and port.
[[nodiscard]] Os::EndPoint ParseEndPoint(ByteView payload);

}  // namespace Net::Wire
