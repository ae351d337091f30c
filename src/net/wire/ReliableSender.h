#pragma once

#include <atomic>
#include <limits>
#include <mutex>
#include <vector>

#include "net/protocol/Reliable.h"
#include "net/wire/Progress.h"
#include "net/wire/Record.h"
#include "net/wire/SendWindow.h"
#include "platform/base/Clock.h"

namespace Net::Wire {

/// How many bytes one pass may send.
struct SendBudget {
  /// A client spreads its `MTPS` over a thousand passes, and stops after the chunk that overdraws the share.
  [[nodiscard]] static SendBudget OfClient(int mtps) { return {mtps / 1000, true}; }
  /// A server may spend all of it in each pass, and holds back the chunk that would overdraw it.
  [[nodiscard]] static SendBudget OfServer(int mtps) { return {mtps, false}; }

  std::int64_t bytes;
  bool mayOverdraw;
  /// What the peer may be sent in all before the rest waits, still due, for this to grow: while nothing proves that the
  /// peer's address is its own.
  std::int64_t allowance = std::numeric_limits<std::int64_t>::max();
};

/// The sending half of the reliable channel: cuts bodies into numbered frames of chunks, and sends each chunk until it
/// is acknowledged, within its `SendWindow`. A chunk goes again when its wait runs out, which doubles with each
/// time-out in a row while the peer acknowledges nothing (the oldest one's only up to a fifth of a second, as a probe);
/// when chunks sent after it have been acknowledged, for it is then very likely lost; when the peer asks for it; and at
/// once when the peer is heard again after a silence. A pass is `AddFrame` if `MayAddFrame`, then `ApplyFeedback`, then
/// `SendDue`.
///
/// `TakeFeedback`, `NoteHeard`, `NoteSilence` and `Reset` may be called from any thread, also from inside a pass; the
/// rest from one at a time.
class ReliableSender {
 public:
  static constexpr int kMaxRecordsPerFrame = 1000;
  /// Finishes a packet: see `SealPacket`.
  using Seal = FunctionRef<Bytes(Bytes packet)>;
  using Send = FunctionRef<void(ByteView packet)>;

  /// With `oneAtATime`, only when everything sent so far has been acknowledged; after a frame of more than a few
  /// chunks, once every stored chunk has gone out.
  [[nodiscard]] bool MayAddFrame(bool oneAtATime) const;

  /// Stores `body` as the next frame, each chunk in a packet that starts with `head`, to be sealed as it first goes. An
  /// empty body takes no frame number, and one that is too long for a frame is cut between its records.
  void AddFrame(ByteView body, int mtu, ByteView head);

  /// Notes an acknowledgement or a request to resend, as `ReadBody` hands it out, for the next `ApplyFeedback`. A
  /// payload that is cut short is ignored.
  void TakeFeedback(std::uint8_t cmd, ByteView payload);
  void ApplyFeedback(ProgressSink progress);

  /// Sends the chunks that are due, oldest first, and as many new ones as the window has room for, each sealed with
  /// `seal` as it first goes: a long frame costs a pass no more than what the pass sends of it. Each is due again
  /// `rtoMs` after it went, or later after time-outs in a row.
  void SendDue(TimePoint now, double rtoMs, SendBudget budget, Seal seal, Send send);

  /// Notes a datagram from the peer at `now`. True when it ends a silence and what has waited through it is to go at
  /// once, which takes a pass.
  bool NoteHeard(TimePoint now);
  /// The peer has been silent for a while: the window starts again from its least size, at the next pass.
  void NoteSilence() { isSilenceNoted_.store(true, std::memory_order_release); }

  /// Forgets every frame and starts again from number 0. It takes effect with the next step of a pass.
  void Reset();

  /// True when a pass that adds no frame would have nothing to do. Takes no lock.
  [[nodiscard]] bool IsIdle() const { return frames_.empty() && !hasMail_.load(std::memory_order_acquire); }
  /// True once the peer has acknowledged a chunk of a frame that had gone out; a reset keeps it. From any thread.
  [[nodiscard]] bool HasBeenAcknowledged() const { return hasBeenAcknowledged_.load(std::memory_order_acquire); }
  /// True when the last `SendDue` left a chunk due for want of allowance. From any thread.
  [[nodiscard]] bool IsHeld() const { return isHeld_.load(std::memory_order_acquire); }
  /// No chunk is due before this, unless feedback arrives or the peer is heard; the maximum when nothing is in flight.
  [[nodiscard]] TimePoint NextDue() const {
    if (frames_.empty()) return TimePoint::max();
    const bool isNoted =
        isWakeWanted_.load(std::memory_order_acquire) || isSilenceNoted_.load(std::memory_order_acquire);
    return isNoted ? TimePoint::min() : nextDue_;
  }
  [[nodiscard]] std::size_t FramesInFlight() const { return resetWanted_ ? 0 : frames_.size(); }
  [[nodiscard]] std::uint32_t NextFrame() const { return resetWanted_ ? 0 : nextFrame_; }
  /// The bytes of the stored chunks that wait for their acknowledgement, sent or not. From any thread.
  [[nodiscard]] std::int64_t BytesInFlight() const {
    return resetWanted_ ? 0 : bytesInFlight_.load(std::memory_order_relaxed);
  }
  /// The bytes of every chunk that has been acknowledged since the sender was made, each counted once; it wraps. From
  /// any thread.
  [[nodiscard]] std::int64_t AcknowledgedBytes() const { return acknowledgedBytes_.load(std::memory_order_relaxed); }

 private:
  struct StoredChunk : Share::RTBuffer {
    using RTBuffer::RTBuffer;
    std::uint64_t stamp = 0;                  // Of its last send, in the window's order; 0 until it goes out.
    std::uint8_t timeouts = 0;                // Time-outs in a row through which the peer acknowledged nothing.
    std::uint32_t sentAtAcknowledgement = 0;  // The window's count of acknowledgements at its last send.
    bool isSealed = false;
  };

  struct Frame {
    std::uint32_t number = 0;
    int unacknowledged = 0;
    std::size_t firstUnacknowledged = 0;
    std::vector<StoredChunk> chunks;  // An acknowledged chunk keeps its place, with an empty buffer.
  };

  struct Feedback {
    std::uint8_t cmd;
    std::uint16_t index;
    std::uint32_t frame;
  };

  void ResetIfWanted();
  void StoreFrame(ByteView body, int mtu, ByteView head);
  /// Seals a chunk that is about to go out for the first time, and counts it at its sealed size.
  void SealFirst(StoredChunk& chunk, Seal seal);
  void Apply(const Feedback& feedback, ProgressSink progress);
  void Acknowledge(std::vector<Frame>::iterator frame, std::size_t index, ProgressSink progress);
  void MakeDue(StoredChunk& chunk);
  void AddInFlight(std::int64_t bytes);
  /// Makes every chunk that has timed out due at once, with its wait back at one time-out.
  void Wake();
  /// Notes that `chunk` of `frame` goes out, for the reason that its state shows, and when it is due again.
  void NoteSent(const Frame& frame, StoredChunk& chunk, TimePoint now, Duration rto);

  std::vector<Frame> frames_;  // In the order of their numbers.
  std::uint32_t nextFrame_ = 0;
  std::size_t lastFrameChunks_ = 0;
  TimePoint nextDue_ = TimePoint::max();
  std::atomic<std::int64_t> bytesInFlight_ = 0;      // Written by the pass only.
  std::atomic<std::int64_t> acknowledgedBytes_ = 0;  // Written by the pass only.
  std::vector<Feedback> applying_;
  SendWindow window_;
  std::int64_t unsentBytes_ = 0;  // Of the stored chunks that have not gone out yet.

  /// Whether a chunk of `frame` has gone out, as far as the frame numbers in flight tell. From any thread.
  [[nodiscard]] bool HasSent(std::uint32_t frame) const;

  // One past the newest frame of which a chunk has gone out, unless none has; only these may be acknowledged.
  std::atomic<bool> hasSent_ = false;
  std::atomic<std::uint32_t> sentFrames_ = 0;
  std::atomic<bool> hasBeenAcknowledged_ = false;
  std::atomic<bool> isHeld_ = false;
  std::atomic<TimePoint> lastHeard_ = TimePoint::min();
  std::atomic<bool> isWakeWanted_ = false;
  std::atomic<bool> isSilenceNoted_ = false;

  std::mutex mailMutex_;
  std::vector<Feedback> mail_;
  std::atomic<bool> hasMail_ = false;
  std::atomic<bool> resetWanted_ = false;
};

}  // namespace Net::Wire
