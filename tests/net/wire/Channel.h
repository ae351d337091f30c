#pragma once

#include <map>

#include "net/protocol/NetCmd.h"
#include "net/wire/BodyWriter.h"
#include "net/wire/Models.h"
#include "net/wire/ReliableChannel.h"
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
  ChannelEnd(End end, const Clock& clock, const std::filesystem::path& spill) : end_(end), clock_(clock) {
    receiver_.Spill().SetPath(spill);
  }

  void Queue(Bytes message) { reliable_.Enqueue(Share::RPCModel(Share::NetCmd::OtherCmd, std::move(message))); }

  /// One millisecond's sending; returns the datagrams.
  std::vector<Bytes> Pass() {
    std::vector<Bytes> sent;
    const auto seal = [&](Bytes packet) { return SealPacket(std::move(packet), kHeadBytes, compress); };
    if (!replies_.empty()) {
      Bytes packet = Head();
      packet.insert(packet.end(), replies_.begin(), replies_.end());
      sent.push_back(seal(std::move(packet)));
      replies_.clear();
    }
    SendReliable(sender_, reliable_, rtoMs, Rules(),
                 {.writeHead = [](Bytes& head) { head = Head(); },
                  .writeBody =
                      [&](Bytes& body, int count) {
                        WriteBody(body, reliable_, count, [](const Share::RPCModel&) { return Bytes(); });
                      },
                  .seal = seal,
                  .progress = [](int, int) {},
                  .isBacklogged = [] { return false; },
                  .send = [&](ByteView packet) { sent.push_back(CopyOf(packet)); }});
    return sent;
  }

  void Receive(ByteView datagram) { Read(OpenDatagram(datagram, kHeadBytes, kCheck).value()); }

  [[nodiscard]] bool IsDone() const { return sender_.IsIdle() && reliable_.Count() == 0; }

  std::vector<Bytes> delivered;
  std::atomic<double> rtoMs = 50;
  bool compress = false;
  ChannelSettings settings;

 private:
  static Bytes Head() {
    Bytes head;
    AppendHead(head, kDefaultCheckTable);
    return head;
  }

  [[nodiscard]] ChannelRules Rules() const { return {settings, clock_, end_, /*fixedRtoMs=*/20}; }

  void Read(ByteView body) {
    const auto take = [](const Record&) { return Screen::Take; };
    const auto noCalls = [](ByteView) { return Share::FuncData(); };
    ReadModels(body, {end_, take, [](std::uint8_t) { return false; }, noCalls}, [&](const Share::RPCModel& model) {
      if (model.cmd == Share::NetCmd::OtherCmd) {
        delivered.push_back(CopyOf(model.Payload()));
      } else if (model.cmd == Share::NetCmd::ReliableTransport) {
        ReceiveChunk(receiver_, model.Payload(), rtoMs, Rules(),
                     {.reply =
                          [&](std::uint8_t cmd, Bytes reply) {
                            AppendRecord(replies_, {false, cmd, reply});
                          },
                      .progress = [](int, int) {},
                      .deliver = [&](ByteView frame) { Read(frame); }});
      } else {
        sender_.TakeFeedback(model.cmd, model.Payload());
      }
    });
  }

  End end_;
  const Clock& clock_;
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
      to->Receive(datagram);
    }
  }

  /// False when two minutes of simulated time are not enough.
  [[nodiscard]] bool RunUntilIdle() {
    for (int ms = 0; ms < 120'000 && !IsIdle(); ++ms) Step();
    return IsIdle();
  }

  Testing::TempFolder folder;
  ChannelEnd client{End::Client, clock_, folder / "client"};
  ChannelEnd server{End::Server, clock_, folder / "server"};

 private:
  [[nodiscard]] bool IsIdle() const { return client.IsDone() && server.IsDone() && inFlight_.empty(); }

  void Carry(ChannelEnd& from, ChannelEnd& to) {
    for (const Bytes& datagram : from.Pass()) {
      for (const auto delay : dice_.Roll(link_)) inFlight_.emplace(clock_.Now() + delay, std::pair(&to, datagram));
    }
  }

  Testing::Link link_;
  Testing::LinkDice dice_;
  ManualClock clock_;
  std::multimap<TimePoint, std::pair<ChannelEnd*, Bytes>> inFlight_;
};

}  // namespace Net::Wire
