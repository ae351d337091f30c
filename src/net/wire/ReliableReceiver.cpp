#include "net/wire/ReliableReceiver.h"

#include "net/protocol/NetCmd.h"
#include "net/wire/Fields.h"
#include "net/wire/FirstFailure.h"

namespace Net::Wire {
namespace {

using Share::NetCmd;

/// Roughly what the bookkeeping of a frame costs, so that a flood of tiny frames meets the limit too.
constexpr std::int64_t kFrameOverheadBytes = 512;

std::int64_t Weight(std::int32_t frameBytes) { return frameBytes + kFrameOverheadBytes; }

}  // namespace

void ReliableReceiver::Receive(ByteView payload, TimePoint now, const Rules& rules, const Sinks& sinks) {
  const auto chunk = ParseChunk(payload, rules.mtu);
  if (!chunk || delivering_) return;
  const bool isRepeat = chunk->frame < nextFrame_;
  const bool needsNoSpill = chunk->frame == nextFrame_ && chunk->count == 1 && !frames_.contains(nextFrame_);
  if (!isRepeat && !needsNoSpill && !Store(*chunk, rules, sinks.progress)) return;
  if (needsNoSpill) sinks.progress(1, 1);
  sinks.reply(NetCmd::ReliableCallback, PackChunkId(chunk->frame, chunk->index));
  if (isRepeat) return;

  if (needsNoSpill) {
    ++nextFrame_;
    Deliver(chunk->bytes, sinks);
  } else if (!frames_.contains(nextFrame_)) {
    sinks.reply(NetCmd::TakeFrameList, PackFields(nextFrame_));
  } else if (const auto body = TakeNextFrame()) {
    Deliver(*body, sinks);
  }
  RequestMissingChunk(now, rules.rtoMs, sinks);
}

bool ReliableReceiver::Store(const Chunk& chunk, const Rules& rules, ProgressSink progress) {
  Share::FrameList* frame = Admit(chunk, rules);
  if (frame == nullptr || frame->frameLen != chunk.count || frame->dataCount != chunk.frameBytes) return false;
  if (frame->ContainsKey(chunk.index)) return true;
  spill_.Write(frame->streamPos + std::int64_t{rules.mtu} * chunk.index, chunk.bytes);
  frame->Add(chunk.index);
  progress(frame->Count(), chunk.count);
  return true;
}

Share::FrameList* ReliableReceiver::Admit(const Chunk& chunk, const Rules& rules) {
  if (const auto known = frames_.find(chunk.frame); known != frames_.end()) return &known->second;
  // The gaps that delivered frames leave count too, or one frame that is never completed would let the file grow.
  const std::int64_t end = spillEnd_ + Weight(chunk.frameBytes);
  if (chunk.frame != nextFrame_) {
    if (end > rules.maxPendingBytes / 2) return nullptr;
  } else if (!rules.nextFrameMayFillTheChannel && end > rules.maxPendingBytes) {
    isOverBudget_ = true;
    return nullptr;
  }
  if (Weight(chunk.frameBytes) > rules.roomBytes) return nullptr;

  Share::FrameList& frame = frames_.try_emplace(chunk.frame, chunk.count).first->second;
  frame.frame = chunk.frame;
  frame.dataCount = chunk.frameBytes;
  frame.streamPos = spillEnd_;
  spillEnd_ += Weight(chunk.frameBytes);
  return &frame;
}

std::optional<Bytes> ReliableReceiver::TakeNextFrame() {
  const auto next = frames_.find(nextFrame_);
  if (next == frames_.end() || next->second.Count() < next->second.frameLen) return std::nullopt;
  const Share::FrameList& frame = next->second;
  Bytes body = spill_.Read(frame.streamPos, static_cast<std::size_t>(frame.dataCount));
  if (frame.streamPos + Weight(frame.dataCount) == spillEnd_) spillEnd_ = frame.streamPos;
  frames_.erase(next);
  if (frames_.empty()) spillEnd_ = 0;
  ++nextFrame_;
  return body;
}

void ReliableReceiver::Deliver(ByteView first, const Sinks& sinks) {
  FirstFailure failure;
  const auto deliver = [&](ByteView body) {
    delivering_ = true;
    failure.Run([&] { sinks.deliver(body); });
    delivering_ = false;
  };
  deliver(first);
  while (const auto body = TakeNextFrame()) deliver(*body);
  failure.Rethrow();
}

void ReliableReceiver::RequestMissingChunk(TimePoint now, double rtoMs, const Sinks& sinks) {
  const auto next = frames_.find(nextFrame_);
  if (next == frames_.end() || now < next->second.time) return;
  Share::FrameList& frame = next->second;
  std::uint16_t missing = 0;
  while (frame.ContainsKey(missing)) ++missing;
  frame.time = now + std::chrono::duration_cast<Duration>(std::chrono::duration<double, std::milli>(rtoMs));
  sinks.reply(NetCmd::TakeFrame, PackChunkId(nextFrame_, missing));
}

void ReliableReceiver::Reset() {
  isOverBudget_ = false;
  frames_.clear();
  spillEnd_ = 0;
  nextFrame_ = 0;
}

}  // namespace Net::Wire
