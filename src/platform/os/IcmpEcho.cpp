#include "platform/os/IcmpEcho.h"

#include <algorithm>
#include <memory>
#include <random>

#include "platform/os/InternetChecksum.h"
#include "platform/os/Socket.h"

namespace Os {
namespace {

constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kEchoReply = 0;
constexpr std::size_t kSequenceOffset = 6;

std::unique_ptr<Socket> OpenSocket() {
  try {
    return std::make_unique<Socket>(SocketKind::Icmp);
  } catch (const SocketError&) {
    return std::make_unique<Socket>(SocketKind::RawIcmp);
  }
}

/// The identifier is left to the system; a random sequence number tells this request's reply from others.
Bytes MakeRequest(ByteView payload) {
  const unsigned sequence = std::random_device()();
  Bytes request{
      kEchoRequest, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(sequence >> 8), static_cast<std::uint8_t>(sequence)};
  std::ranges::copy(payload, std::back_inserter(request));
  const std::uint16_t checksum = InternetChecksum({request});
  request[2] = static_cast<std::uint8_t>(checksum >> 8);
  request[3] = static_cast<std::uint8_t>(checksum);
  return request;
}

/// A raw socket puts the IP header in front, so the message is taken from the end.
bool IsReplyTo(ByteView request, ByteView received) {
  if (received.size() < request.size()) return false;
  const ByteView reply = received.last(request.size());
  return reply[0] == kEchoReply && std::ranges::equal(reply.subspan(kSequenceOffset), request.subspan(kSequenceOffset));
}

bool Exchange(Socket& socket, const EndPoint& target, ByteView request, TimePoint deadline) {
  socket.Connect(target);
  socket.Send(request);
  Bytes buffer(Socket::kMaxDatagramBytes);
  for (Duration left; (left = deadline - Clock::Steady().Now()) > Duration::zero() && socket.WaitReadable(left);) {
    if (IsReplyTo(request, ByteView(buffer).first(socket.Receive(buffer).value_or(0)))) return true;
  }
  return false;
}

}  // namespace

bool IcmpEcho(IpAddress address, ByteView payload, Duration timeout) {
  const auto socket = OpenSocket();
  socket->SetDontFragment(true);
  try {
    return Exchange(*socket, {address}, MakeRequest(payload), Clock::Steady().Now() + timeout);
  } catch (const SocketError&) {
    return false;  // The host or its network cannot be reached.
  }
}

}  // namespace Os
