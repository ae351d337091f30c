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
  ~StreamOutbox() { Release(unsentBytes_); }

  /// Counts `UnsentBytes` in `held` as well. Before the first packet.
  void CountIn(HeldBytesPtr held) { held_ = std::move(held); }

  /// Announces a packet that will be appended, so that it counts in `UnsentBytes` while it waits for its worker.
  void Expect(std::size_t bytes) {
    unsentBytes_ += bytes;
    if (held_) held_->Add(static_cast<std::int64_t>(bytes));
  }
  void Withdraw(std::size_t bytes) { Release(bytes); }
  [[nodiscard]] std::size_t UnsentBytes() const { return unsentBytes_; }

  void Append(Packet packet);

  /// Writes as much as `socket` takes now.
  void Flush(Os::Socket& socket, const Sinks& sinks);

  /// Tells `blocked` how things stand, as `Flush` tells it of a change.
  void Report(FunctionRef<void(bool isBlocked)> blocked);

 private:
  void Release(std::size_t bytes) {
    unsentBytes_ -= bytes;
    if (held_) held_->Add(-static_cast<std::int64_t>(bytes));
  }
  [[nodiscard]] bool WriteFront(Os::Socket& socket, const Sinks& sinks);
  [[nodiscard]] std::list<Packet> WriteOrGiveUp(Os::Socket& socket, const Sinks& sinks);

  std::mutex mutex_;
  std::list<Packet> packets_;
  std::size_t writtenBytes_ = 0;  // Of the front packet.
  bool isBlocked_ = false;
  std::atomic<std::size_t> unsentBytes_ = 0;
  HeldBytesPtr held_;
};

}  // namespace Net::Server
