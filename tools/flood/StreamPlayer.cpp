#include "flood/StreamPlayer.h"

#include "flood/Packets.h"
#include "net/protocol/NetCmd.h"
#include "net/wire/Packet.h"
#include "net/wire/Payloads.h"
#include "platform/os/SocketError.h"

namespace Flood {
namespace {

using namespace std::chrono_literals;
using Net::Share::NetCmd;

/// A large packet goes out in pieces, between which the player reads and pings as its own threads would.
constexpr std::size_t kSendPieceBytes = 64 << 10;

}  // namespace

StreamPlayer::StreamPlayer(const Os::EndPoint& server, const std::string& name, bool pings) : isPinging_(pings) {
  socket_.SetNoDelay(true);
  socket_.Connect(server);
  thread_.emplace(name, [this, name] { Run(name); });
}

void StreamPlayer::Send(Bytes packet, bool pingAfter) {
  const std::lock_guard lock(mutex_);
  toSend_.push_back(std::move(packet));
  if (pingAfter) pingsNow_ = true;
}

std::pair<std::vector<double>, int> StreamPlayer::Between(TimePoint from, TimePoint to) {
  const std::lock_guard lock(mutex_);
  std::vector<double> trips;
  int sent = 0;
  for (const Ping& ping : pings_) {
    if (ping.sent < from || ping.sent >= to) continue;
    ++sent;
    if (ping.ms) trips.push_back(*ping.ms);
  }
  return {trips, sent};
}

void StreamPlayer::Run(const std::string& name) {
  try {
    socket_.SendAll(LoginCall(BoxAll(name, "any secret")));
    TimePoint nextPing = Clock::Steady().Now();
    Bytes sending;
    std::size_t sentBytes = 0;
    while (!Os::StopRequested()) {
      const TimePoint now = Clock::Steady().Now();
      if (isPinging_ && IsIdentified() && (now >= nextPing || pingsNow_.exchange(false))) {
        nextPing = now + kPingPeriod;
        const std::lock_guard lock(mutex_);
        toSend_.push_back(Packet({.cmd = NetCmd::Ping, .payload = Net::Wire::PackPing(now)}, /*compress=*/false));
        pings_.push_back({now, std::nullopt});
      }
      if (sentBytes == sending.size()) {
        const std::lock_guard lock(mutex_);
        sentBytes = 0;
        sending.clear();
        if (!toSend_.empty()) {
          sending = std::move(toSend_.front());
          toSend_.pop_front();
        }
      }
      if (sentBytes < sending.size()) {
        const std::size_t piece = std::min(kSendPieceBytes, sending.size() - sentBytes);
        if (!socket_.SendAll(ByteView(sending).subspan(sentBytes, piece), 30s)) break;
        sentBytes += piece;
      }
      Read(Clock::Steady().Now());
      if (sentBytes == sending.size() && !socket_.WaitReadable(1ms)) continue;
    }
  } catch (const Os::SocketError&) {
  }
  connected_ = false;
}

void StreamPlayer::Read(TimePoint now) {
  Bytes buffer(64 << 10);
  while (true) {
    const auto bytes = socket_.Receive(buffer);
    if (!bytes) break;
    if (*bytes == 0) throw Os::SocketError("The server ended the stream.");
    received_.insert(received_.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*bytes));
  }
  TakePackets(now);
}

void StreamPlayer::TakePackets(TimePoint now) {
  std::size_t at = 0;
  while (true) {
    const auto head = Net::Wire::ParseHead(ByteView(received_).subspan(at), Net::Wire::kHeadBytes);
    if (!head || head->bodyBytes < 0) break;
    const std::size_t end = at + Net::Wire::kHeadBytes + static_cast<std::size_t>(head->bodyBytes);
    if (end > received_.size()) break;
    const ByteView body = ByteView(received_).subspan(at + Net::Wire::kHeadBytes, end - at - Net::Wire::kHeadBytes);
    Net::Wire::ReadBody(
        body, Net::Wire::End::Client,
        [&](const Net::Wire::Record& record) {
          if (record.cmd == NetCmd::Identify) ++identities_;
          if (record.cmd != NetCmd::PingCallback) return true;
          const std::lock_guard lock(mutex_);
          if (answered_ < pings_.size()) {
            Ping& ping = pings_[answered_++];
            ping.ms = std::chrono::duration<double, std::milli>(now - ping.sent).count();
          }
          return true;
        },
        std::size_t{64} << 20);
    at = end;
  }
  received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace Flood
