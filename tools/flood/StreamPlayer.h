#pragma once

#include <deque>
#include <mutex>
#include <optional>

#include "platform/os/Socket.h"
#include "platform/os/Thread.h"

namespace Flood {

/// A player of the stream server, on a thread of its own: it logs in, asks for the time every 100 ms if it pings, and
/// sends what it is given in order on the same stream, as a stream client sends its packets.
class StreamPlayer {
 public:
  static constexpr auto kPingPeriod = std::chrono::milliseconds(100);

  StreamPlayer(const Os::EndPoint& server, const std::string& name, bool pings);

  /// Queues a whole packet, and with `pingAfter` a ping right behind it.
  void Send(Bytes packet, bool pingAfter = false);

  /// The round trips of the pings sent in [from, to) that were answered, and how many were sent.
  [[nodiscard]] std::pair<std::vector<double>, int> Between(TimePoint from, TimePoint to);
  /// Logged in: the server sends the identity once at the connection, and again at the login.
  [[nodiscard]] bool IsIdentified() const { return identities_ >= 2; }
  [[nodiscard]] bool IsConnected() const { return connected_; }

 private:
  struct Ping {
    TimePoint sent;
    std::optional<double> ms;
  };

  void Run(const std::string& name);
  void Read(TimePoint now);
  void TakePackets(TimePoint now);

  Os::Socket socket_{Os::SocketKind::Tcp};
  const bool isPinging_;
  std::mutex mutex_;
  std::deque<Bytes> toSend_;
  std::deque<Ping> pings_;    // Guarded by `mutex_`.
  std::size_t answered_ = 0;  // Pings answered so far, which the stream answers in order.
  Bytes received_;
  std::atomic<int> identities_ = 0;
  std::atomic<bool> pingsNow_ = false;
  std::atomic<bool> connected_ = true;
  std::optional<Os::Thread> thread_;
};

}  // namespace Flood
