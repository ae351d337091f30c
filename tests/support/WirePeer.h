#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "platform/base/Bytes.h"
#include "platform/os/Socket.h"

namespace Testing {

/// The bytes of integers, little-endian, and of byte strings, laid end to end.
template <class... Parts>
[[nodiscard]] Bytes Pack(const Parts&... parts) {
  Bytes bytes;
  const auto append = [&](const auto& part) {
    if constexpr (std::is_integral_v<std::remove_cvref_t<decltype(part)>>) {
      for (std::size_t i = 0; i < sizeof part; ++i) bytes.push_back(static_cast<std::uint8_t>(part >> (8 * i)));
    } else {
      bytes.insert(bytes.end(), part.begin(), part.end());
    }
  };
  (append(parts), ...);
  return bytes;
}

template <class Integer>
[[nodiscard]] Integer IntegerAt(ByteView bytes, std::size_t offset) {
  Integer value;
  std::memcpy(&value, bytes.subspan(offset, sizeof value).data(), sizeof value);
  return value;
}

[[nodiscard]] inline Bytes RecordOf(std::uint8_t cmd, const Bytes& payload = {}, char marker = 'J') {
  return Pack(marker, cmd, static_cast<std::int32_t>(payload.size()), payload);
}

[[nodiscard]] inline Bytes ChunkOf(std::uint32_t frame, std::uint16_t index, std::uint16_t count, std::int32_t total,
                                   const Bytes& bytes) {
  return RecordOf(15, Pack(index, count, static_cast<std::int32_t>(bytes.size()), total, frame, bytes));
}

/// With check index 0, whose byte is 13. A user id makes it a packet of the mixed transport.
[[nodiscard]] inline Bytes PacketOf(const Bytes& body, std::optional<std::int32_t> uid = {}) {
  return Pack(static_cast<std::int32_t>(body.size()), '\0', '\15', uid ? Pack(*uid) : Bytes(), body);
}

/// A server's peer on 127.0.0.1 that speaks the protocol by hand and shares no code with it.
class WirePeer {
 public:
  struct Record {
    char marker;
    std::uint8_t cmd;
    Bytes payload;
    bool inChunk;
  };

  static constexpr std::chrono::seconds kPatience{30};

  explicit WirePeer(std::uint16_t port, Os::SocketKind kind = Os::SocketKind::Udp, std::size_t headBytes = 6,
                    Os::IpAddress from = Os::IpAddress::Loopback())
      : socket(kind), headBytes_(headBytes) {
    if (kind == Os::SocketKind::Udp) socket.SetReceiveBufferBytes(4 << 20);
    if (kind == Os::SocketKind::Tcp) socket.SetNoDelay(true);
    socket.Bind({from, 0});
    socket.Connect({Os::IpAddress::Loopback(), port});
  }

  void SendBytes(const Bytes& bytes) { socket.SendAll(bytes); }
  void Send(const Bytes& body) { SendBytes(PacketOf(body, headBytes_ == 10 ? std::optional(uid) : std::nullopt)); }

  /// The next datagram or stream packet; empty when none comes in time, or the stream has ended.
  [[nodiscard]] Bytes NextPacket() {
    if (socket.Kind() != Os::SocketKind::Tcp) return Read();
    while (stream_.size() < 4 || stream_.size() < headBytes_ + IntegerAt<std::uint32_t>(stream_, 0)) {
      const Bytes read = Read();
      if (read.empty()) return {};
      stream_.insert(stream_.end(), read.begin(), read.end());
    }
    const auto end = stream_.begin() + static_cast<std::ptrdiff_t>(headBytes_ + IntegerAt<std::uint32_t>(stream_, 0));
    Bytes packet(stream_.begin(), end);
    stream_.erase(stream_.begin(), end);
    return packet;
  }

  /// The first record with that command that has not been taken yet.
  [[nodiscard]] std::optional<Record> Await(std::uint8_t cmd) {
    while (true) {
      if (const auto found = std::ranges::find(waiting, cmd, &Record::cmd); found != waiting.end()) {
        Record record = *found;
        waiting.erase(found);
        return record;
      }
      const Bytes packet = NextPacket();
      if (packet.empty()) return std::nullopt;
      TakeRecords(ByteView(packet).subspan(headBytes_), /*inChunk=*/false);
    }
  }

  /// Throws when no such record comes.
  [[nodiscard]] Bytes AwaitPayload(std::uint8_t cmd) { return Await(cmd).value().payload; }

  /// Returns once the server has handled all that was sent before, and its unreliable answers have arrived.
  [[nodiscard]] bool Sync() {
    Send(RecordOf(8));
    return Await(9).has_value();
  }

  /// With a record that the default hook accepts, after the connect frame on a datagram socket, as a client does. Sets
  /// `uid`, and returns once the server has the echo of its pings, which tells it that the address is the peer's.
  void LogIn() {
    if (socket.Kind() == Os::SocketKind::Tcp) uid = IntegerAt<std::int32_t>(AwaitPayload(18), 0);
    if (socket.Kind() != Os::SocketKind::Tcp && headBytes_ == 6) {
      Send(RecordOf(21));
      if (!Await(21)) throw std::runtime_error("the server does not answer");
    }
    Send(RecordOf(12));
    uid = IntegerAt<std::int32_t>(AwaitPayload(18), 0);
    if (!Sync()) throw std::runtime_error("the server does not answer");
  }

  [[nodiscard]] int CountWaiting(std::uint8_t cmd) const {
    return static_cast<int>(std::ranges::count(waiting, cmd, &Record::cmd));
  }

  Os::Socket socket;
  std::int32_t uid = 0;
  std::deque<Record> waiting;

  /// While set, chunks are acknowledged and each frame is unpacked once, when it is whole.
  bool answersChunks = true;
  /// While set, pings are echoed as they come, and not kept.
  bool answersPings = true;

 private:
  Bytes Read() {
    Bytes bytes(65536);
    try {
      bytes.resize(socket.WaitReadable(kPatience) ? socket.Receive(bytes).value_or(0) : 0);
    } catch (const Os::SocketError&) {
      bytes.clear();
    }
    return bytes;
  }

  void TakeRecords(ByteView body, bool inChunk) {
    while (body.size() >= 6) {
      const ByteView payload = body.subspan(6, IntegerAt<std::uint32_t>(body, 2));
      if (body[1] == 15 && answersChunks) {
        TakeChunk(payload);
      } else if (body[1] == 24 && answersPings) {
        Send(RecordOf(25, CopyOf(payload), static_cast<char>(body[0])));
      } else {
        waiting.push_back({static_cast<char>(body[0]), body[1], CopyOf(payload), inChunk});
      }
      body = body.subspan(6 + payload.size());
    }
  }

  void TakeChunk(ByteView chunk) {
    const auto frame = IntegerAt<std::uint32_t>(chunk, 12);
    const auto index = IntegerAt<std::uint16_t>(chunk, 0);
    Send(RecordOf(16, Pack(frame, index)));
    if (frames_.contains(frame)) return;
    std::map<std::uint16_t, Bytes>& pieces = pieces_[frame];
    pieces.emplace(index, CopyOf(chunk.subspan(16)));
    if (pieces.size() < IntegerAt<std::uint16_t>(chunk, 2)) return;
    Bytes body;
    for (const auto& [at, bytes] : pieces) body.insert(body.end(), bytes.begin(), bytes.end());
    pieces_.erase(frame);
    frames_.insert(frame);
    TakeRecords(body, true);
  }

  const std::size_t headBytes_;
  Bytes stream_;
  std::set<std::uint32_t> frames_;
  std::map<std::uint32_t, std::map<std::uint16_t, Bytes>> pieces_;  // Of frames that are not whole yet.
};

}  // namespace Testing
