#include "flood/Peer.h"

#include "flood/Packets.h"
#include "net/protocol/NetCmd.h"
#include "net/wire/Fields.h"
#include "net/wire/Packet.h"
#include "net/wire/Payloads.h"
#include "platform/os/Thread.h"

namespace Flood {
namespace {

using namespace std::chrono_literals;
using namespace Net::Share;
using namespace Net::Wire;

constexpr double kRtoMs = 100;

/// A quit by datagram takes effect once its sender has been quiet for a second at most; the next flood waits for
/// that, so that those who have quit do not hold the places of those who come.
constexpr auto kQuitSettleTime = 1500ms;

/// A packet of plain records is closed at this many bytes, as a client closes its own.
constexpr std::size_t kPlainPacketBytes = 50'000;

Bytes Head() {
  Bytes head;
  AppendHead(head, kChannel.CRCCode);
  return head;
}

}  // namespace

Peer::Peer(const Os::EndPoint& server, const std::filesystem::path& spillFile, Manners manners) : manners_(manners) {
  socket_.SetReceiveBufferBytes(4 << 20);  // What a deaf peer is sent comes in bursts, and is all counted.
  socket_.Connect(server);
  receiver_.Spill().SetPath(spillFile);
}

void Peer::Send(ByteView datagram) {
  // A full buffer takes nothing; the datagram is then tried again, as a sender that means it would.
  while (socket_.Send(datagram) == 0) {
    if (!Os::Sleep(100us)) return;
  }
  bytesSent += std::ssize(datagram);
}

void Peer::LogIn(const std::string& name) { Send(LoginCall(BoxAll(name, "any secret"))); }

void Peer::Upload(ByteView body) { AppendBytes(reliableRecords_, body); }

void Peer::Ping(TimePoint now) { Send(Packet({.cmd = NetCmd::Ping, .payload = PackPing(now)}, /*compress=*/false)); }

void Peer::Quit() { Send(Fixed(NetCmd::QuitGame)); }

void Peer::Pump(std::span<std::uint8_t> buffer, TimePoint now) {
  const auto isPair = [](int index, std::uint8_t code) { return IsCheckPair(kChannel.CRCCode, index, code); };
  while (const auto bytes = socket_.Receive(buffer)) {
    bytesReceived += static_cast<std::int64_t>(*bytes);
    if (const auto body = OpenDatagram(buffer.first(*bytes), kHeadBytes, isPair)) ReadBody(*body, now);
  }
  if (manners_ == Manners::Deaf) return;
  FlushPlain();
  if (!reliableRecords_.empty() && sender_.MayAddFrame(/*oneAtATime=*/false)) {
    sender_.AddFrame(reliableRecords_, kChannel.MTU, Head());
    reliableRecords_.clear();
  }
  sender_.ApplyFeedback([&](int done, int total) {
    uploadDone = done;
    uploadTotal = total;
  });
  sender_.SendDue(
      now, kRtoMs, SendBudget::OfClient(kChannel.MTPS),
      [](Bytes packet) { return SealPacket(std::move(packet), kHeadBytes, /*compress=*/false); },
      [&](ByteView packet) { Send(packet); });
}

void Peer::FlushPlain() {
  if (plainRecords_.empty()) return;
  Send(PacketOf(plainRecords_, /*compress=*/false));
  plainRecords_.clear();
}

void Peer::ReadBody(ByteView body, TimePoint now) {
  Net::Wire::ReadBody(body, End::Client, [&](const Record& record) {
    Handle(record, now);
    return true;
  });
}

void Peer::Handle(const Record& record, TimePoint now) {
  const bool polite = manners_ == Manners::Polite;
  const auto reply = [&](std::uint8_t cmd, ByteView payload) {
    if (!polite) return;
    if (plainRecords_.size() + kRecordHeadBytes + payload.size() > kPlainPacketBytes) FlushPlain();
    AppendRecord(plainRecords_, {.cmd = cmd, .payload = payload});
  };
  switch (record.cmd) {
    case NetCmd::ReliableTransport:
      return receiver_.Receive(record.payload, now, {.mtu = kChannel.MTU, .rtoMs = kRtoMs},
                               {reply, [](int, int) {}, [&](ByteView body) { ReadBody(body, now); }});
    case NetCmd::Identify:
      identified = true;
      return;
    case NetCmd::ExceededNumber:
    case NetCmd::BlockConnection:
      turnedAway = true;
      return;
    case NetCmd::RevdHeartbeat:
      ++heartbeatsAnswered;
      return;
    case NetCmd::ReliableCallback:
      ++chunksAcknowledged;
      [[fallthrough]];
    case NetCmd::TakeFrame:
    case NetCmd::TakeFrameList:
      return sender_.TakeFeedback(record.cmd, record.payload);
    case NetCmd::Ping:
      return reply(NetCmd::PingCallback, record.payload);
    case NetCmd::PingCallback:
      ++pongs;
      return;
    case NetCmd::SendHeartbeat:
      return reply(NetCmd::RevdHeartbeat, {});
    default:
      return;
  }
}

Peer& Crowd::Add(Peer::Manners manners) {
  Peer& peer = peers_.emplace_back(server_, folder_ / std::to_string(peers_.size()), manners);
  poller_.Watch(peer.GetSocket(), peers_.size() - 1);
  return peer;
}

bool Crowd::Pump(Duration duration, const std::function<bool()>& until) {
  const TimePoint end = Clock::Steady().Now() + duration;
  for (;;) {
    if (until && until()) return true;
    const TimePoint now = Clock::Steady().Now();
    if (now >= end || Os::StopRequested()) return false;
    for (const Os::Poller::Ready& ready : poller_.Wait(1ms)) peers_[ready.key].Pump(buffer_, now);
    for (Peer& peer : peers_) {
      if (peer.IsPolite()) peer.Pump(buffer_, now);
    }
  }
}

bool Crowd::Answers(Peer& peer, Duration patience) {
  const int pongs = peer.pongs;
  peer.Ping(Clock::Steady().Now());
  return Pump(patience, [&] { return peer.pongs > pongs; });
}

int Crowd::Answering(Duration patience) {
  std::vector<int> pongs;
  for (Peer& peer : peers_) {
    pongs.push_back(peer.pongs);
    peer.Ping(Clock::Steady().Now());
  }
  const auto answered = [&] {
    int count = 0;
    for (std::size_t i = 0; i < pongs.size(); ++i) count += peers_[i].pongs > pongs[i] ? 1 : 0;
    return count;
  };
  Pump(patience, [&] { return answered() == std::ssize(pongs); });
  return answered();
}

void Crowd::QuitAll() {
  for (Peer& peer : peers_) peer.Quit();
  // Without reading: an answer to the server's ping at the quit would say that the peer is still there.
  Os::Sleep(kQuitSettleTime);
}

}  // namespace Flood
