#pragma once

#include <atomic>
#include <list>
#include <mutex>

#include "net/server/HeldBytes.h"
#include "platform/base/FunctionRef.h"
#include "platform/os/Socket.h"

namespace Net::Server {

/// The packets that one stream has not taken yet. Writing never blocks, so a peer that stops reading holds up nobody
/// else. For any thread.
class StreamOutbox {
 public:
  struct Packet {
    Bytes bytes;
    bool reliable;
  };

  struct Sinks {
    FunctionRef<void(std::size_t bytes)> sent;  ///< For each packet, once its last byte is written.
    /// Told when the stream has filled up, and when it has been caught up with. Runs under the outbox's lock.
    FunctionRef<void(bool isBlocked)> blocked;
    FunctionRef<void(const Packet&)> failed;  ///< For each packet that is lost with the connection.
  };

  StreamOutbox() = default;
  StreamOutbox(const StreamOutbox&) = delete;
  StreamOutbox& operator=(const StreamOutbox&) = delete;

  /// Counts `UnsentBytes` in `held` as well, which has to outlive the outbox. Before the first packet.
  void CountIn(HeldShare& held) { held_ = &held; }

  /// Announces a packet that will be appended, so that it counts in `UnsentBytes` while it waits for its worker.
  void Expect(std::size_t bytes);
  /// Takes back what `Expect` announced of a packet that goes another way.
  void Withdraw(std::size_t bytes);
  [[nodiscard]] std::size_t UnsentBytes() const { return unsentBytes_; }

  /// Drops every packet and what is counted of them, also of those that were announced and are appended later: from
  /// then on the outbox takes nothing. From any thread; only the first call does anything.
  void Close();

  void Append(Packet packet);

  /// Writes as much as `socket` takes now.
  void Flush(Os::Socket& socket, const Sinks& sinks);

  /// Tells `blocked` how things stand, as `Flush` tells it of a change.
  void Report(FunctionRef<void(bool isBlocked)> blocked);

 private:
  // Under the lock, apart from `Expect`'s additions, so that nothing is taken off twice around `Close`.
  void Release(std::size_t bytes);
  void ReleaseAll();
  [[nodiscard]] bool WriteFront(Os::Socket& socket, const Sinks& sinks);
  [[nodiscard]] std::list<Packet> WriteOrGiveUp(Os::Socket& socket, const Sinks& sinks);

  std::mutex mutex_;
  std::list<Packet> packets_;
  std::size_t writtenBytes_ = 0;  // Of the front packet.
  bool isBlocked_ = false;
  std::atomic<std::size_t> unsentBytes_ = 0;
  std::atomic<bool> isClosed_ = false;
  HeldShare* held_ = nullptr;
};

}  // namespace Net::Server
