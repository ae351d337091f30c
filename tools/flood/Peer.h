#pragma once

#include <deque>
#include <filesystem>
#include <functional>

#include "net/wire/ReliableReceiver.h"
#include "net/wire/ReliableSender.h"
#include "platform/os/Poller.h"
#include "platform/os/Socket.h"

namespace Flood {

/// A client of the datagram server that a case drives by hand: it sends what it is given and counts what comes back.
/// A polite peer answers as a client does (acknowledgements, heartbeats, pings); a deaf one sends nothing of its own,
/// though it still reads the server's reliable frames to see its identity. For one thread at a time.
class Peer {
 public:
  enum class Manners { Polite, Deaf };

  Peer(const Os::EndPoint& server, const std::filesystem::path& spillFile, Manners manners);

  [[nodiscard]] const Os::Socket& GetSocket() const { return socket_; }
  [[nodiscard]] bool IsPolite() const { return manners_ == Manners::Polite; }

  void Send(ByteView datagram);
  void LogIn(const std::string& name);
  /// Queues `body` as one reliable frame.
  void Upload(ByteView body);
  /// A plain ping; `pongs` counts the answers.
  void Ping(TimePoint now);
  void Quit();

  /// Reads every datagram that waits, then, if polite, sends what is due.
  void Pump(std::span<std::uint8_t> buffer, TimePoint now);

  // What the server has sent it.
  bool identified = false;
  bool turnedAway = false;  ///< It was told that too many wait or that the server is full.
  int heartbeatsAnswered = 0;
  int chunksAcknowledged = 0;  ///< Acknowledgements, repeats included.
  int pongs = 0;
  int uploadDone = 0;  ///< Chunks of the upload acknowledged, of `uploadTotal`.
  int uploadTotal = 0;
  std::int64_t bytesSent = 0;
  std::int64_t bytesReceived = 0;

 private:
  void Handle(const Net::Wire::Record& record, TimePoint now);
  void ReadBody(ByteView body, TimePoint now);
  void FlushPlain();

  Manners manners_;
  Os::Socket socket_{Os::SocketKind::Udp};
  Net::Wire::ReliableSender sender_;
  Net::Wire::ReliableReceiver receiver_;
  Bytes plainRecords_;
  Bytes reliableRecords_;
};

/// Peers of one case, with their files in a folder of its own. For one thread.
class Crowd {
 public:
  Crowd(const Os::EndPoint& server, std::filesystem::path folder) : server_(server), folder_(std::move(folder)) {}

  Peer& Add(Peer::Manners manners);
  [[nodiscard]] std::deque<Peer>& Peers() { return peers_; }

  /// Pumps each peer that has something to read, and each polite one every millisecond, for `duration` or until
  /// `until` holds. `until` is asked before each pass, and may send. False when it ran out of time or the thread was
  /// asked to stop.
  bool Pump(Duration duration, const std::function<bool()>& until = {});

  /// Whether `peer` is still logged in: a player's ping is answered, a stranger's never. Waits up to `patience`.
  bool Answers(Peer& peer, Duration patience);
  /// The same of every peer at once: how many are still logged in.
  int Answering(Duration patience);

  /// Every peer says that it quits, so that none of them holds a place for the next case, and the quits are given the
  /// time to take effect.
  void QuitAll();

 private:
  Os::EndPoint server_;
  std::filesystem::path folder_;
  std::deque<Peer> peers_;
  Os::Poller poller_;
  Bytes buffer_ = Bytes(Os::Socket::kMaxDatagramBytes);
};

}  // namespace Flood
