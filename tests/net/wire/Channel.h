#pragma once

#include <map>

#include "net/protocol/NetCmd.h"
#include "net/wire/BodyWriter.h"
#include "net/wire/ReliableReceiver.h"
#include "net/wire/ReliableSender.h"
#include "support/Links.h"
#include "support/TempFolder.h"

namespace Net::Wire {

inline constexpr int kMtu = 1300;
inline constexpr int kMtps = 1 << 20;

inline bool Check(int index, std::uint8_t code) { return VerifyCheckPair(kDefaultCheckTable, index, code); }
inline constexpr auto kCheck = [](int index, std::uint8_t code) { return Check(index, code); };

/// Bytes that differ with their place and with `salt`, so that a chunk in the wrong place shows.
inline Bytes Pattern(std::size_t size, std::uint32_t salt = 0) {
  Bytes bytes(size);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>((salt = salt * 1664525 + 1013904223) >> 24);
  return bytes;
}

/// One end of a connection, put together as the client and the server do it, without threads or sockets.
class ChannelEnd {
 public:
  ChannelEnd(End end, const std::filesystem::path& spill) : end_(end) { receiver_.Spill().SetPath(spill); }

  void Queue(Bytes message) { reliable_.Enqueue(Share::RPCModel(Share::NetCmd::OtherCmd, std::move(message))); }

  /// One millisecond's sending; returns the datagrams.
  std::vector<Bytes> Pass(TimePoint now) {
    std::vector<Bytes> sent;
    const auto seal = [&](Bytes packet) { return SealPacket(std::move(packet), kHeadBytes, compress); };
    if (!replies_.empty()) {
      Bytes packet = Head();
      packet.insert(packet.end(), replies_.begin(), replies_.end());
      sent.push_back(seal(std::move(packet)));
      replies_.clear();
    }
    if (reliable_.Count() > 0 && sender_.MayAddFrame(/*oneAtATime=*/false)) {
      Bytes body;
      WriteBody(body, reliable_, ReliableSender::kMaxRecordsPerFrame, [](const Share::RPCModel&) { return Bytes(); });
      sender_.AddFrame(body, kMtu, Head(), seal);
    }
    sender_.ApplyFeedback([](int, int) {});
    const auto budget = end_ == End::Client ? SendBudget::OfClient(kMtps) : SendBudget::OfServer(kMtps);
    sender_.SendDue(now, rtoMs, budget, [&](ByteView packet) { sent.push_back(CopyOf(packet)); });
    return sent;
  }

  void Receive(ByteView datagram, TimePoint now) { Read(OpenDatagram(datagram, kHeadBytes, kCheck).value(), now); }

  [[nodiscard]] bool IsDone() const { return sender_.IsIdle() && reliable_.Count() == 0; }

  std::vector<Bytes> delivered;
  double rtoMs = 50;
  bool compress = false;

 private:
  static Bytes Head() {
    Bytes head;
    AppendHead(head, kDefaultCheckTable);
    return head;
  }

  void Read(ByteView body, TimePoint now) {
    ReadBody(body, end_, [&](const Record& record) {
      if (record.cmd == Share::NetCmd::OtherCmd) {
        delivered.push_back(CopyOf(record.payload));
      } else if (record.cmd == Share::NetCmd::ReliableTransport) {
        receiver_.Receive(record.payload, now, {kMtu, rtoMs},
                          {.reply =
                               [&](std::uint8_t cmd, Bytes reply) {
                                 AppendRecord(replies_, {false, cmd, reply});
                               },
                           .progress = [](int, int) {},
                           .deliver = [&](ByteView frame) { Read(frame, now); }});
      } else {
        sender_.TakeFeedback(record.cmd, record.payload);
      }
      return true;
    });
  }

  End end_;
  ModelQueue reliable_;
  Bytes replies_;
  ReliableSender sender_;
  ReliableReceiver receiver_;
};

/// A client's and a server's end, joined by a link on a clock that only `Step` moves.
class Simulation {
 public:
  Simulation(const Testing::Link& link, std::uint32_t seed) : link_(link), dice_(seed) {
    client.rtoMs = server.rtoMs = 2 * link.delayMs + 100;
  }

  void Step() {
    clock_.Advance(std::chrono::milliseconds(1));
    Carry(client, server);
    Carry(server, client);
    while (!inFlight_.empty() && inFlight_.begin()->first <= clock_.Now()) {
      const auto [to, datagram] = std::move(inFlight_.extract(inFlight_.begin()).mapped());
      to->Receive(datagram, clock_.Now());
    }
  }

  /// False when two minutes of simulated time are not enough.
  [[nodiscard]] bool RunUntilIdle() {
    for (int ms = 0; ms < 120'000 && !IsIdle(); ++ms) Step();
    return IsIdle();
  }

  Testing::TempFolder folder;
  ChannelEnd client{End::Client, folder / "client"};
  ChannelEnd server{End::Server, folder / "server"};

 private:
  [[nodiscard]] bool IsIdle() const { return client.IsDone() && server.IsDone() && inFlight_.empty(); }

  void Carry(ChannelEnd& from, ChannelEnd& to) {
    for (const Bytes& datagram : from.Pass(clock_.Now())) {
      for (const auto delay : dice_.Roll(link_)) inFlight_.emplace(clock_.Now() + delay, std::pair(&to, datagram));
    }
  }

  Testing::Link link_;
  Testing::LinkDice dice_;
  ManualClock clock_;
  std::multimap<TimePoint, std::pair<ChannelEnd*, Bytes>> inFlight_;
};

}  // namespace Net::Wire
