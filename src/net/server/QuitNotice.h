#pragma once

#include <atomic>
#include <cstdint>

#include "platform/base/Clock.h"

namespace Net::Server {

/// A quit that came in a datagram, which anyone may send in a player's name, since nothing in a datagram tells a forged
/// one from a real one. It takes effect once nothing more has come from the player for a while: a client that quits
/// sends nothing after it. Whatever was queued for the player's receive worker behind the quit voids it.
///
/// The threads that queue what a player sends count it, its receive worker notes what it reads and the quit, and the
/// send thread settles the quit when it is due.
class QuitNotice {
 public:
  /// One more datagram or stream read of the player is queued for its worker. From the threads that queue them.
  void NoteQueued() { queued_.fetch_add(1, std::memory_order_release); }

  /// The worker begins to read the next one that was queued; `isDatagram` is false for a stream read. Then until
  /// `EndRead`, the read is in hand.
  void BeginRead(bool isDatagram) {
    ++read_;
    inHand_ = isDatagram ? Read::Datagram : Read::Stream;
  }
  void EndRead() { inHand_ = Read::None; }

  /// Whether a quit in the read in hand may have been sent by another in the player's name and must wait: it came in a
  /// datagram, and the player had sent something before it, so that it has something to lose. For the worker.
  [[nodiscard]] bool MustWait() const { return inHand_ == Read::Datagram && read_ > 1; }

  /// The read in hand holds a quit, to take effect at `due`. For the worker.
  void Note(TimePoint due) {
    due_.store(due, std::memory_order_relaxed);
    quitRead_.store(read_, std::memory_order_release);
  }

  /// True while the read in hand holds a quit: whatever follows it there is not read.
  [[nodiscard]] bool IsInHand() const {
    return inHand_ != Read::None && quitRead_.load(std::memory_order_relaxed) == read_;
  }

  /// Whether a quit waits, and when it is due.
  [[nodiscard]] bool IsWaiting() const { return quitRead_.load(std::memory_order_acquire) != 0; }
  [[nodiscard]] TimePoint Due() const { return due_.load(std::memory_order_relaxed); }

  /// True once a waiting quit is due at `now` and nothing has been queued behind it. A quit that something has been
  /// queued behind is forgotten. For the send thread.
  bool IsDue(TimePoint now) {
    std::uint64_t quitRead = quitRead_.load(std::memory_order_acquire);
    if (quitRead == 0) return false;
    if (queued_.load(std::memory_order_acquire) > quitRead) {
      // Unless the worker has noted another quit meanwhile.
      quitRead_.compare_exchange_strong(quitRead, 0, std::memory_order_relaxed);
      return false;
    }
    return now >= Due();
  }

 private:
  enum class Read : std::uint8_t { None, Datagram, Stream };

  std::atomic<std::uint64_t> queued_ = 0;
  std::uint64_t read_ = 0;  // The worker's, like `inHand_`: as it counts them, the queued ones that it has begun.
  Read inHand_ = Read::None;
  std::atomic<std::uint64_t> quitRead_ = 0;  // The read that held the waiting quit; 0 while none waits.
  std::atomic<TimePoint> due_ = TimePoint::max();
};

}  // namespace Net::Server
