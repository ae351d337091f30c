#pragma once

#include <cstdint>
#include <unordered_set>
#include <utility>

#include "platform/base/Bytes.h"
#include "platform/base/Clock.h"

/// The bookkeeping of the reliable channel, on both ends. None of it locks: the channel that owns a record guards it.
namespace Net::Share {

/// A sent chunk that waits for its acknowledgement.
struct RTBuffer {
  /// When it is next due to be sent; the minimum means at once.
  TimePoint time = TimePoint::min();
  /// The whole packet, as it goes on the wire.
  Bytes buffer;

  explicit RTBuffer(Bytes buffer) : buffer(std::move(buffer)) {}
  RTBuffer(TimePoint time, Bytes buffer) : time(time), buffer(std::move(buffer)) {}
};

/// One acknowledgement on its way from the receive thread to the send thread.
struct AckQueue {
  std::uint32_t frame = 0;
  std::uint16_t index = 0;
};

/// A frame that is being reassembled.
struct FrameList {
  /// The number of chunks.
  std::int32_t frameLen = 0;
  /// The indexes of the chunks that have arrived.
  std::unordered_set<std::uint16_t> datas;
  /// Where the frame starts in the spill file.
  std::int64_t streamPos = 0;
  /// The frame's length in bytes.
  std::int32_t dataCount = 0;
  /// The earliest time at which a missing chunk may be asked for again.
  TimePoint time = TimePoint::min();
  std::uint32_t frame = 0;

  explicit FrameList(std::int32_t frameLen) : frameLen(frameLen) {}

  [[nodiscard]] std::int32_t Count() const { return static_cast<std::int32_t>(datas.size()); }
  [[nodiscard]] bool ContainsKey(std::uint16_t index) const { return datas.contains(index); }

  /// False for a duplicate, and for an index beyond the frame, which would make it look complete with a hole in it.
  bool Add(std::uint16_t index) { return index < frameLen && datas.insert(index).second; }
};

enum class RTState : std::int32_t { Sending, Download, FailSend, Complete, Retransmission };

struct RTProgress {
  /// In percent.
  float progress = 0;
  RTState state = RTState::Sending;
};

struct RevdAck {
  TimePoint time;

  explicit RevdAck(double seconds, const Clock& clock = Clock::Steady())
      : time(clock.Now() + std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds))) {}
};

struct ReliableTemp {
  bool hasData = false;
  Bytes buffer;
};

}  // namespace Net::Share
