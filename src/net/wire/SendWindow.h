#pragma once

#include <cstdint>

#include "platform/base/Clock.h"

namespace Net::Wire {

/// What a reliable sender may have in flight to its peer: the bytes of the chunks that have gone out at least once and
/// are not acknowledged yet. A resend takes no more of it, and each acknowledgement frees what it acknowledges and
/// opens it by as much, up to `kMaxBytes`. It closes on signs of loss, at most once for each round of chunks sent: a
/// little for a chunk that is lost while the peer acknowledges others, which a link that merely loses shows all the
/// time, and by half for a chunk whose wait ran out while the peer acknowledged nothing, which is what a congested
/// link or peer shows.
///
/// Also says how long a chunk waits for its acknowledgement: each time-out in a row through which nothing at all was
/// acknowledged doubles the wait, up to `kMaxWait`. Owned by the thread of the send pass.
class SendWindow {
 public:
  /// The least that the window is, and what it is at first and after a silence: so many of the largest chunks sent,
  /// and no less than so many bytes, four chunks of the default `MTU` with their heads, however small the chunks.
  static constexpr std::int64_t kLeastChunks = 4;
  static constexpr std::int64_t kLeastBytes = 4 * 1356;
  static constexpr std::int64_t kMaxBytes = 256 << 10;
  /// A chunk counts as lost once this many chunks sent after it have been acknowledged; fewer may be reordering.
  static constexpr std::uint64_t kOvertakingChunks = 3;
  static constexpr Duration kMaxWait = std::chrono::seconds(1);

  /// True when a chunk of `bytes` that has not gone out yet may go now. There is always room for one.
  [[nodiscard]] bool HasRoomFor(std::int64_t bytes) const { return inFlight_ == 0 || inFlight_ + bytes <= Size(); }

  /// Counts a chunk of `bytes` that goes out, for the first time or again, and returns the stamp of this send: later
  /// sends have larger ones, and none is 0.
  std::uint64_t NoteSent(std::int64_t bytes, bool isFirst);

  /// Frees a chunk of `bytes` whose last send had `stamp`, and opens the window by as much.
  void NoteAcknowledged(std::int64_t bytes, std::uint64_t stamp);

  /// True when the send with `stamp` has been overtaken by enough later ones to count as lost.
  [[nodiscard]] bool IsOvertaken(std::uint64_t stamp) const { return stamp + kOvertakingChunks < newestAcknowledged_; }

  /// The send with `stamp` is lost: it was overtaken, or its wait ran out while others were acknowledged.
  void NoteLoss(std::uint64_t stamp);
  /// The wait of the send with `stamp` ran out, and nothing was acknowledged meanwhile.
  void NoteTimeOut(std::uint64_t stamp);

  /// How long a chunk waits for its acknowledgement after `timeouts` time-outs in a row.
  [[nodiscard]] static Duration WaitAfter(int timeouts, Duration rto);

  /// Back to the least size, after the peer has been silent for a while.
  void Restart() { size_ = 0; }
  /// Forgets everything in flight.
  void Reset();

  [[nodiscard]] std::int64_t Size() const;
  [[nodiscard]] std::int64_t InFlight() const { return inFlight_; }
  /// How many acknowledgements have come; it wraps.
  [[nodiscard]] std::uint32_t Acknowledgements() const { return acknowledgements_; }

 private:
  void Shrink(std::uint64_t stamp, std::int64_t numerator, std::int64_t denominator);

  std::int64_t size_ = 0;  // Below the least size, the least size.
  std::int64_t inFlight_ = 0;
  std::int64_t largestChunk_ = 0;
  std::uint64_t nextStamp_ = 1;
  std::uint64_t newestAcknowledged_ = 0;
  std::uint32_t acknowledgements_ = 0;
  // A loss of a chunk sent before this is of the round that has already closed the window.
  std::uint64_t roundStart_ = 0;
};

}  // namespace Net::Wire
