#include "net/server/QueueRecords.h"

#include <fmt/core.h>

#include "net/protocol/NetCmd.h"
#include "net/server/NetPlayer.h"
#include "platform/base/ToText.h"

namespace Net::Server {
namespace {

constexpr std::size_t kFirstCommandOffset = 7;

std::string Summary(const std::shared_ptr<NetPlayer>& client, std::size_t bytes, bool reliable) {
  return fmt::format("{0} - buffer:{1} - reliable:{2}", client ? client->ToString() : "", bytes, ToText(reliable));
}

}  // namespace

std::string SendDataBuffer::ToString() const {
  const auto cmd = buffer.size() > kFirstCommandOffset ? Share::NetCmd::NameOf(buffer[kFirstCommandOffset]) : "";
  return fmt::format("{0} - cmd:{1}", Summary(client, buffer.size(), reliable), cmd);
}

ByteView RevdDataBuffer::Received() const {
  return buffer.ToBytes().first(static_cast<std::size_t>(count)).subspan(static_cast<std::size_t>(index));
}

std::string RevdDataBuffer::ToString() const { return Summary(client, buffer.ToBytes().size(), tcp_udp); }

}  // namespace Net::Server
