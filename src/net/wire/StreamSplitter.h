#pragma once

#include <limits>
#include <string>

#include "net/wire/FirstFailure.h"
#include "net/wire/Packet.h"
#include "net/wire/Progress.h"
#include "net/wire/SpillFile.h"

namespace Net::Wire {

/// What each transport logs about a head that it refuses.
using BadHeadText = std::string (*)(const PacketHead&);
[[nodiscard]] std::string BadSizeAdviceText(const PacketHead& head);
[[nodiscard]] std::string BadSizeText(const PacketHead& head);
[[nodiscard]] std::string BadMixedHeadText(const PacketHead& head);

/// Puts a byte stream back into packets, wherever the reads happen to end. An incomplete packet waits in a spill file.
/// For one thread at a time.
class StreamSplitter {
 public:
  struct Rules {
    std::size_t headBytes;
    int maxBodyBytes;
    int maxFurtherReads;  ///< After the read that completes a packet's head.
    BadHeadText badHeadText;
    /// What a packet that the read of its head does not bring whole may take of the spill file. A longer one is
    /// skipped as one of too many reads is, with `roomText` in the log.
    std::int64_t spillRoomBytes = std::numeric_limits<std::int64_t>::max();
    BadHeadText roomText = nullptr;
  };

  struct Sinks {
    CheckPairTest check;
    FunctionRef<void(ByteView body)> deliver;  ///< May call `Reset`.
    ProgressSink progress;                     ///< Bytes of an incomplete packet, head included.
    FunctionRef<void()> skipped;               ///< A packet took too many reads, and exactly that packet is dropped.
  };

  /// When a sink throws, the rest of `read` is still split before the exception goes on. Check `IsBroken` afterwards.
  /// `rules` are read at each head, so that `deliver` may change them for the packets after its own.
  void Feed(ByteView read, const Rules& rules, const Sinks& sinks);

  /// A head was refused or the spill file failed. Nothing more is delivered, and the connection has to end.
  [[nodiscard]] bool IsBroken() const { return broken_; }

  void Reset();

  /// To be given its path before the first read.
  [[nodiscard]] SpillFile& Spill() { return spill_; }
  [[nodiscard]] const SpillFile& Spill() const { return spill_; }

  /// Of the incomplete packet: its reads so far, its bytes so far with the head (only the head while it is skipped),
  /// and the length of its body. All are 0 between packets.
  [[nodiscard]] int PendingReads() const { return pending_.reads; }
  [[nodiscard]] std::size_t PendingBytes() const {
    return head_.size() + (pending_.skipping ? 0 : pending_.receivedBytes);
  }
  [[nodiscard]] std::size_t PendingBodyBytes() const { return pending_.bodyBytes; }

 private:
  struct PendingBody {
    std::size_t bodyBytes = 0;
    std::size_t receivedBytes = 0;
    int reads = 0;
    bool skipping = false;
  };

  void CountRead(const Rules& rules, const Sinks& sinks);
  [[nodiscard]] bool TakeHead(ByteView& read, const Rules& rules, const Sinks& sinks);
  [[nodiscard]] bool Accepts(const PacketHead& head, const Rules& rules, const Sinks& sinks) const;
  void TakeBody(ByteView& read, const Sinks& sinks, FirstFailure& failure);
  void EndPacket();

  SpillFile spill_;
  Bytes head_;
  PendingBody pending_;
  bool broken_ = false;
};

}  // namespace Net::Wire
