#pragma once

#include <limits>
#include <map>

#include "net/protocol/Reliable.h"
#include "net/wire/Chunk.h"
#include "net/wire/Progress.h"
#include "net/wire/SpillFile.h"
#include "platform/base/Clock.h"

namespace Net::Wire {

inline constexpr std::int64_t kDefaultMaxPendingBytes = 16 << 20;

/// The receiving half of the reliable channel: acknowledges chunks, asks for missing ones, and delivers whole frames
/// in order. Frames that cannot be delivered at once wait in a spill file. For one thread at a time.
class ReliableReceiver {
 public:
  struct Rules {
    int mtu;       ///< The sender's as well.
    double rtoMs;  ///< The least time between two requests for chunks of one frame.
    /// What the waiting frames may take of the spill file, the next one to deliver included. Frames behind it take at
    /// most half, so that a next frame of up to the other half always finds room; one that finds none waits, to be
    /// taken once it fits.
    std::int64_t maxPendingBytes = kDefaultMaxPendingBytes;
    /// The next frame may then be as long as a frame can be, whatever waits behind it, and is not counted against
    /// `maxPendingBytes`; the frames behind it still are.
    bool nextFrameMayFillTheChannel = false;
    /// What a frame that has not begun may add to the spill file now, for a limit beyond this peer's own. A frame that
    /// finds no room is dropped unacknowledged, to be sent again, and says nothing against the peer.
    std::int64_t roomBytes = std::numeric_limits<std::int64_t>::max();
  };

  struct Sinks {
    FunctionRef<void(std::uint8_t cmd, Bytes payload)> reply;  ///< Queues a raw record on the plain channel.
    ProgressSink progress;
    FunctionRef<void(ByteView body)> deliver;  ///< May call `Reset`.
  };

  /// Takes the payload of a chunk record. One that is malformed, contradicts its frame's earlier chunks, finds no room
  /// or comes from inside a delivered frame is dropped unacknowledged. When `deliver` throws, the frames behind it are
  /// still delivered before the exception goes on.
  void Receive(ByteView payload, TimePoint now, const Rules& rules, const Sinks& sinks);

  /// Forgets the waiting frames and expects number 0 again.
  void Reset();

  /// A chunk came of a next frame that could never be taken: one larger than the limit, or one for which the frames
  /// behind it leave no room. Its peer will not get any further and has to be given up. A later frame never sets it,
  /// since it is judged again by the rules of the moment when it is next.
  [[nodiscard]] bool IsOverBudget() const { return isOverBudget_; }

  /// To be given its path before the first chunk.
  [[nodiscard]] SpillFile& Spill() { return spill_; }
  [[nodiscard]] std::uint32_t NextFrame() const { return nextFrame_; }
  [[nodiscard]] std::size_t FramesWaiting() const { return frames_.size(); }
  /// What the waiting frames take of the spill file, with the gaps between them.
  [[nodiscard]] std::int64_t SpillBytes() const { return spillEnd_; }

 private:
  [[nodiscard]] bool Store(const Chunk& chunk, const Rules& rules, ProgressSink progress);
  [[nodiscard]] Share::FrameList* Admit(const Chunk& chunk, const Rules& rules);
  [[nodiscard]] std::optional<Bytes> TakeNextFrame();
  void Deliver(ByteView first, const Sinks& sinks);
  void RequestMissingChunk(TimePoint now, double rtoMs, const Sinks& sinks);

  std::map<std::uint32_t, Share::FrameList> frames_;
  SpillFile spill_;
  std::int64_t spillEnd_ = 0;
  std::uint32_t nextFrame_ = 0;
  bool delivering_ = false;
  bool isOverBudget_ = false;
};

}  // namespace Net::Wire
