#include "net/wire/ReliableSender.h"

#include <algorithm>
#include <set>

#include "containers/NDebug.h"
#include "net/protocol/NetCmd.h"
#include "net/wire/Chunk.h"
#include "net/wire/Fields.h"
#include "net/wire/FirstFailure.h"

namespace Net::Wire {
namespace {

using Share::NetCmd;

constexpr std::size_t kMaxFramesBeforeAnother = 100;
/// After a frame of more chunks than this, the next waits until all are acknowledged.
constexpr std::size_t kSmallFrameChunks = 5;
/// Twice what a whole frame can earn. More is a flood, and a chunk whose acknowledgement is dropped is sent again.
constexpr std::size_t kMaxMail = 2 * kMaxChunksPerFrame;
/// How long the oldest chunk in flight waits at most, however often it has timed out.
constexpr Duration kMaxProbeWait = std::chrono::milliseconds(200);
/// A peer heard again after being silent for longer than this has what waited through the silence sent at once.
constexpr Duration kSilence = std::chrono::milliseconds(500);

/// The chunk that a piece of feedback names; a request for a whole frame names its first. Empty when it is cut short.
std::optional<Share::AckQueue> ChunkOf(std::uint8_t cmd, ByteView payload) {
  if (cmd != NetCmd::TakeFrameList) return ParseChunkId(payload);
  const auto frame = ReadField<std::uint32_t>(payload, 0);
  return frame ? std::optional(Share::AckQueue{*frame, 0}) : std::nullopt;
}

/// The length of as many whole records as fit in `limit` bytes; the first record's, if even that does not.
std::size_t LeadingRecordBytes(ByteView body, std::size_t limit) {
  if (body.size() <= limit) return body.size();
  std::size_t length = 0;
  while (const auto record = ParseRecord(body.subspan(length))) {
    if (length > 0 && length + record->WireBytes() > limit) return length;
    length += record->WireBytes();
  }
  return body.size();
}

}  // namespace

bool ReliableSender::MayAddFrame(bool oneAtATime) const {
  if (FramesInFlight() == 0) return true;
  if (oneAtATime || frames_.size() > kMaxFramesBeforeAnother) return false;
  // The window paces what goes out; waiting for every acknowledgement after a long frame would hold the next frame,
  // and with it all evidence of a loss at the long one's end, for a time-out.
  return lastFrameChunks_ <= kSmallFrameChunks || unsentBytes_ == 0;
}

void ReliableSender::AddFrame(ByteView body, int mtu, ByteView head) {
  ResetIfWanted();
  const std::size_t limit = MaxFrameBytes(mtu);
  while (!body.empty()) {
    const std::size_t length = LeadingRecordBytes(body, limit);
    if (length <= limit) {
      StoreFrame(body.first(length), mtu, head);
    } else {
      NDebug::LogError("数据太大，请分段发送!");
    }
    body = body.subspan(length);
  }
}

void ReliableSender::StoreFrame(ByteView body, int mtu, ByteView head) {
  Chunk chunk{.frame = nextFrame_,
              .count = static_cast<std::uint16_t>(ChunkCount(body.size(), mtu)),
              .frameBytes = static_cast<std::int32_t>(body.size())};
  Frame frame{.number = nextFrame_, .unacknowledged = chunk.count};
  frame.chunks.reserve(chunk.count);
  for (; !body.empty(); body = body.subspan(chunk.bytes.size()), ++chunk.index) {
    chunk.bytes = body.first(std::min(body.size(), static_cast<std::size_t>(mtu)));
    Bytes packet;
    packet.reserve(head.size() + kRecordHeadBytes + kChunkHeadBytes + chunk.bytes.size());
    AppendBytes(packet, head);
    AppendChunkRecord(packet, chunk);
    MakeDue(frame.chunks.emplace_back(std::move(packet)));
    AddInFlight(std::ssize(frame.chunks.back().buffer));
    unsentBytes_ += std::ssize(frame.chunks.back().buffer);
  }
  frames_.push_back(std::move(frame));
  lastFrameChunks_ = chunk.count;
  ++nextFrame_;
}

void ReliableSender::TakeFeedback(std::uint8_t cmd, ByteView payload) {
  const auto id = ChunkOf(cmd, payload);
  if (!id) return;
  if (cmd == NetCmd::ReliableCallback) {
    if (!HasSent(id->frame)) return;
    hasBeenAcknowledged_.store(true, std::memory_order_release);
  }
  const std::lock_guard lock(mailMutex_);
  if (mail_.size() < kMaxMail) mail_.push_back({cmd, id->index, id->frame});
  hasMail_.store(true, std::memory_order_release);
}

void ReliableSender::ApplyFeedback(ProgressSink progress) {
  if (!hasMail_.load(std::memory_order_acquire)) return;
  {
    const std::lock_guard lock(mailMutex_);
    ResetIfWanted();
    applying_.clear();
    applying_.swap(mail_);
    hasMail_.store(false, std::memory_order_relaxed);
  }
  FirstFailure failure;
  std::set<std::uint32_t> askedWhole;  // Each such request walks its frame, and a peer may repeat it without end.
  for (std::size_t i = 0; i < applying_.size(); ++i) {
    if (applying_[i].cmd == NetCmd::TakeFrameList && !askedWhole.insert(applying_[i].frame).second) continue;
    failure.Run([&] { Apply(applying_[i], progress); });
  }
  failure.Rethrow();
}

void ReliableSender::Apply(const Feedback& feedback, ProgressSink progress) {
  const auto frame = std::ranges::lower_bound(frames_, feedback.frame, {}, &Frame::number);
  if (frame == frames_.end() || frame->number != feedback.frame) return;
  if (feedback.cmd == NetCmd::TakeFrameList) {
    for (StoredChunk& chunk : frame->chunks) MakeDue(chunk);
  } else if (feedback.index >= frame->chunks.size() || frame->chunks[feedback.index].buffer.empty()) {
    return;
  } else if (feedback.cmd == NetCmd::TakeFrame) {
    MakeDue(frame->chunks[feedback.index]);
  } else {
    Acknowledge(frame, feedback.index, progress);
  }
}

bool ReliableSender::HasSent(std::uint32_t frame) const {
  // Frame numbers wrap, and those in flight are far fewer than half of them.
  const auto sentFrames = sentFrames_.load(std::memory_order_acquire);
  return hasSent_.load(std::memory_order_acquire) && static_cast<std::int32_t>(frame - sentFrames) < 0;
}

void ReliableSender::Acknowledge(std::vector<Frame>::iterator frame, std::size_t index, ProgressSink progress) {
  StoredChunk& chunk = frame->chunks[index];
  const std::int64_t bytes = std::ssize(chunk.buffer);
  if (chunk.stamp != 0) {
    window_.NoteAcknowledged(bytes, chunk.stamp);
  } else {
    unsentBytes_ -= bytes;
  }
  nextDue_ = TimePoint::min();  // The window may have room, and chunks sent before this one may be overtaken.
  AddInFlight(-bytes);
  acknowledgedBytes_.store(acknowledgedBytes_.load(std::memory_order_relaxed) + bytes, std::memory_order_relaxed);
  chunk.buffer = Bytes();
  const int total = static_cast<int>(frame->chunks.size());
  const int left = --frame->unacknowledged;
  if (left == 0) {
    frames_.erase(frame);
  } else {
    while (frame->chunks[frame->firstUnacknowledged].buffer.empty()) ++frame->firstUnacknowledged;
  }
  progress(total - left, total);
}

void ReliableSender::MakeDue(StoredChunk& chunk) { nextDue_ = chunk.time = TimePoint::min(); }

void ReliableSender::SealFirst(StoredChunk& chunk, Seal seal) {
  const std::int64_t before = std::ssize(chunk.buffer);
  chunk.buffer = seal(std::move(chunk.buffer));
  chunk.isSealed = true;
  const std::int64_t growth = std::ssize(chunk.buffer) - before;
  AddInFlight(growth);
  unsentBytes_ += growth;
}

void ReliableSender::SendDue(TimePoint now, double rtoMs, SendBudget budget, Seal seal, Send send) {
  ResetIfWanted();
  if (isSilenceNoted_.load(std::memory_order_acquire) && isSilenceNoted_.exchange(false)) window_.Restart();
  if (isWakeWanted_.load(std::memory_order_acquire) && isWakeWanted_.exchange(false)) Wake();
  if (now < nextDue_) return;
  isHeld_.store(false, std::memory_order_release);
  const Duration rto = std::chrono::duration_cast<Duration>(std::chrono::duration<double, std::milli>(rtoMs));
  TimePoint earliest = TimePoint::max();
  for (Frame& frame : frames_) {
    for (StoredChunk& chunk : std::span(frame.chunks).subspan(frame.firstUnacknowledged)) {
      if (chunk.buffer.empty()) continue;
      const bool isFirst = chunk.stamp == 0;
      if (now >= chunk.time || (!isFirst && window_.IsOvertaken(chunk.stamp))) {
        // New chunks go in order, so none after this one has gone either. Sealing seldom makes a chunk longer.
        if (isFirst && !window_.HasRoomFor(std::ssize(chunk.buffer))) return void(nextDue_ = earliest);
        if (!chunk.isSealed) SealFirst(chunk, seal);
        const std::int64_t bytes = std::ssize(chunk.buffer);
        if (bytes > budget.allowance) {
          isHeld_.store(true, std::memory_order_release);
          return;
        }
        budget.bytes -= bytes;
        if (budget.bytes < 0 && !budget.mayOverdraw) {
          chunk.time = now + rto;  // Held back by the budget, which is not a send.
          return;
        }
        budget.allowance -= bytes;
        NoteSent(frame, chunk, now, rto);
        send(chunk.buffer);
        if (budget.bytes < 0) return;
      }
      earliest = std::min(earliest, chunk.time);
    }
  }
  nextDue_ = earliest;
}

void ReliableSender::NoteSent(const Frame& frame, StoredChunk& chunk, TimePoint now, Duration rto) {
  const bool isFirst = chunk.stamp == 0;
  if (isFirst) unsentBytes_ -= std::ssize(chunk.buffer);
  if (!isFirst && chunk.time != TimePoint::min()) {
    // A peer that has acknowledged other chunks meanwhile hears: this one was lost, and waiting longer does not help.
    const bool isQuiet = chunk.sentAtAcknowledgement == window_.Acknowledgements();
    if (now >= chunk.time && isQuiet) {
      window_.NoteTimeOut(chunk.stamp);
      chunk.timeouts = std::min<int>(chunk.timeouts + 1, std::numeric_limits<std::uint8_t>::max());
    } else {
      window_.NoteLoss(chunk.stamp);
      chunk.timeouts = 0;
    }
  }
  chunk.stamp = window_.NoteSent(std::ssize(chunk.buffer), isFirst);
  chunk.sentAtAcknowledgement = window_.Acknowledgements();
  Duration wait = SendWindow::WaitAfter(chunk.timeouts, rto);
  // The oldest chunk probes a silent peer more often, so that what waits for it goes soon after it can hear again.
  if (&frame == &frames_.front() && &chunk == &frame.chunks[frame.firstUnacknowledged]) {
    wait = std::min(wait, std::max(rto, kMaxProbeWait));
  }
  chunk.time = now + wait;
  if (!HasSent(frame.number)) {
    sentFrames_.store(frame.number + 1, std::memory_order_release);
    hasSent_.store(true, std::memory_order_release);
  }
}

bool ReliableSender::NoteHeard(TimePoint now) {
  const TimePoint last = lastHeard_.exchange(now, std::memory_order_relaxed);
  if (last != TimePoint::min() && now - last <= kSilence) return false;
  isWakeWanted_.store(true, std::memory_order_release);
  return true;
}

void ReliableSender::Wake() {
  for (Frame& frame : frames_) {
    for (StoredChunk& chunk : std::span(frame.chunks).subspan(frame.firstUnacknowledged)) {
      if (chunk.timeouts == 0 || chunk.buffer.empty()) continue;
      chunk.timeouts = 0;
      MakeDue(chunk);
    }
  }
}

void ReliableSender::Reset() {
  const std::lock_guard lock(mailMutex_);
  mail_.clear();
  hasSent_ = false;
  resetWanted_ = true;
  hasMail_ = true;
}

void ReliableSender::ResetIfWanted() {
  if (!resetWanted_ || !resetWanted_.exchange(false)) return;
  frames_.clear();
  nextFrame_ = 0;
  lastFrameChunks_ = 0;
  bytesInFlight_.store(0, std::memory_order_relaxed);
  hasSent_ = false;
  sentFrames_ = 0;
  isHeld_ = false;
  window_.Reset();
  unsentBytes_ = 0;
}

void ReliableSender::AddInFlight(std::int64_t bytes) {
  bytesInFlight_.store(bytesInFlight_.load(std::memory_order_relaxed) + bytes, std::memory_order_relaxed);
}

}  // namespace Net::Wire
