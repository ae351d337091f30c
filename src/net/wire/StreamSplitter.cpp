/*
 * Cuts a byte stream into packets by gathering a head, then its body, across as many reads as they
 * take. `Feed` loops over `TakeHead` and `TakeBody`, which share `head_` and `pending_`;
 * `pending_.reads` above 0 means that the head is parsed and the body is under way. A body that
 * lies whole in one read goes to the sink straight from it, and other wanted bodies pass through
 * the spill file.
 */
#include "net/wire/StreamSplitter.h"

#include <fmt/core.h>

#include <algorithm>

#include "containers/NDebug.h"
#include "net/wire/Fields.h"

namespace Net::Wire {
namespace {

ByteView TakeUpTo(ByteView& bytes, std::size_t count) {
  const ByteView taken = bytes.first(std::min(count, bytes.size()));
  bytes = bytes.subspan(taken.size());
  return taken;
}

}  // namespace

std::string BadSizeAdviceText(const PacketHead& head) {
  return fmt::format("数据错乱或数据量太大: size:{0}， 如果想传输大数据，请设置StackBufferSize属性", head.bodyBytes);
}

std::string BadSizeText(const PacketHead& head) { return fmt::format("数据错乱: size:{0}", head.bodyBytes); }

std::string BadMixedHeadText(const PacketHead& head) {
  return fmt::format("数据错乱:uid:{0} size:{1}", head.uid, head.bodyBytes);
}

void StreamSplitter::Feed(ByteView read, const Rules& rules, const Sinks& sinks) {
  if (broken_ || read.empty()) return;
  FirstFailure failure;
  // A read that goes on with a body is counted before its bytes are used, so one read too many
  // drops the packet even if it would have completed it.
  if (pending_.reads > 0) failure.Run([&] { CountRead(rules, sinks); });
  try {
    while (!read.empty() && (pending_.reads > 0 || TakeHead(read, rules, sinks))) TakeBody(read, sinks, failure);
  } catch (const std::exception& error) {
    NDebug::LogError(error.what());
    broken_ = true;
  }
  if (!broken_ && pending_.reads > 1 && !pending_.skipping) {
    sinks.progress(static_cast<int>(PendingBytes()), static_cast<int>(head_.size() + pending_.bodyBytes));
  }
  failure.Rethrow();
}

void StreamSplitter::CountRead(const Rules& rules, const Sinks& sinks) {
  // `reads` is 1 after the head. With `maxFurtherReads` 2, the next two reads find 1 and 2 and
  // pass, and the third finds 3 and starts the skipping.
  if (pending_.skipping || pending_.reads++ <= rules.maxFurtherReads) return;
  pending_.skipping = true;
  NDebug::LogError(
      fmt::format("请设置StackNumberMax属性, 叠包次数过高, 叠包数量达到{0}次以上...", rules.maxFurtherReads));
  sinks.skipped();
}

bool StreamSplitter::TakeHead(ByteView& read, const Rules& rules, const Sinks& sinks) {
  AppendBytes(head_, TakeUpTo(read, rules.headBytes - head_.size()));
  const auto head = ParseHead(head_, rules.headBytes);
  if (!head) return false;
  broken_ = !Accepts(*head, rules, sinks);
  if (broken_) return false;
  pending_ = {.bodyBytes = static_cast<std::size_t>(head->bodyBytes), .reads = 1};
  // The room matters only for a body that this read does not bring whole. A head of 10 and a body
  // of 100 bytes need 110, so a room of 100 is too little.
  if (read.size() < pending_.bodyBytes &&
      std::cmp_greater(rules.headBytes + pending_.bodyBytes, rules.spillRoomBytes)) {
    pending_.skipping = true;
    if (rules.roomText != nullptr) NDebug::LogError(rules.roomText(*head));
    sinks.skipped();
  }
  return true;
}

bool StreamSplitter::Accepts(const PacketHead& head, const Rules& rules, const Sinks& sinks) const {
  if (head.bodyBytes < 0 || head.bodyBytes > rules.maxBodyBytes || head.uid < 0) {
    NDebug::LogError(rules.badHeadText(head));
    return false;
  }
  return sinks.check(head.checkIndex, head.checkByte);
}

void StreamSplitter::TakeBody(ByteView& read, const Sinks& sinks, FirstFailure& failure) {
  const ByteView piece = TakeUpTo(read, pending_.bodyBytes - pending_.receivedBytes);
  // An empty body is whole at once, even when the head used up the read, since 0 bytes are all it
  // needs.
  const bool isWhole = piece.size() == pending_.bodyBytes;
  const bool wanted = !pending_.skipping;
  if (wanted && !isWhole && !piece.empty()) spill_.Write(static_cast<std::int64_t>(pending_.receivedBytes), piece);
  // Skipped bytes are counted too, as the next head is found only by passing over exactly this
  // body.
  pending_.receivedBytes += piece.size();
  if (pending_.receivedBytes < pending_.bodyBytes) return;

  // A body of 100 bytes that comes as 60 and 40 is written at 0 and 60, then read back as one.
  // This needs `pending_`, which `EndPacket` clears.
  const Bytes spilled = wanted && !isWhole ? spill_.Read(0, pending_.bodyBytes) : Bytes();
  // The state is cleared before the delivery because `deliver` may call `Reset` or throw, and the
  // next bytes must start a new head either way.
  EndPacket();
  if (wanted) failure.Run([&] { sinks.deliver(isWhole ? piece : ByteView(spilled)); });
}

void StreamSplitter::EndPacket() {
  head_.clear();
  pending_ = {};
}

void StreamSplitter::Reset() {
  EndPacket();
  broken_ = false;
}

}  // namespace Net::Wire
