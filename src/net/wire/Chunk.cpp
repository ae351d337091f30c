/*
 * Converts reliable chunks and chunk ids to and from bytes, and does the arithmetic that splits a
 * frame into chunks. Sender and receiver must use the same `mtu`, because `ParseChunk` recomputes
 * the count and the length that a chunk should have and refuses one that differs. A parsed chunk
 * only views its payload, so the datagram must outlive it.
 */
#include "net/wire/Chunk.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "net/protocol/NetCmd.h"
#include "net/wire/Fields.h"
#include "net/wire/Record.h"

namespace Net::Wire {
namespace {

bool IsConsistent(const Chunk& chunk, int mtu) {
  // The `mtu` test comes first because `ChunkCount` divides by it, and a negative `frameBytes`
  // would turn huge in the cast below.
  if (mtu <= 0 || chunk.frameBytes <= 0 || chunk.index >= chunk.count) return false;
  if (chunk.count != ChunkCount(static_cast<std::size_t>(chunk.frameBytes), mtu)) return false;
  // A frame of 3000 bytes at `mtu` 1300 has 3 chunks: indexes 0 and 1 must carry 1300 bytes, and
  // index 2 the remaining 400. The product is taken in 64 bits so that it cannot overflow.
  const std::int64_t bytesFromHere = chunk.frameBytes - std::int64_t{chunk.index} * mtu;
  return std::cmp_equal(chunk.bytes.size(), std::min<std::int64_t>(mtu, bytesFromHere));
}

}  // namespace

std::optional<Chunk> ParseChunk(ByteView payload, int mtu) {
  // The fields add up to 2 + 2 + 4 + 4 + 4 = `kChunkHeadBytes`, so the `subspan` below stays in
  // range once this read succeeds.
  const auto head = ReadFields<std::uint16_t, std::uint16_t, std::int32_t, std::int32_t, std::uint32_t>(payload);
  if (!head) return std::nullopt;
  const auto [index, count, chunkBytes, frameBytes, frame] = *head;
  const Chunk chunk{.frame = frame,
                    .index = index,
                    .count = count,
                    .frameBytes = frameBytes,
                    .bytes = payload.subspan(kChunkHeadBytes)};
  const bool lengthIsTrue = std::cmp_equal(chunkBytes, chunk.bytes.size());
  return lengthIsTrue && IsConsistent(chunk, mtu) ? std::optional(chunk) : std::nullopt;
}

void AppendChunkRecord(Bytes& packet, const Chunk& chunk) {
  AppendRecordHead(packet, /*kernel=*/false, Share::NetCmd::ReliableTransport, kChunkHeadBytes + chunk.bytes.size());
  AppendFields(packet, chunk.index, chunk.count, static_cast<std::int32_t>(chunk.bytes.size()), chunk.frameBytes,
               chunk.frame);
  AppendBytes(packet, chunk.bytes);
}

Bytes PackChunkId(std::uint32_t frame, std::uint16_t index) { return PackFields(frame, index); }

std::optional<Share::AckQueue> ParseChunkId(ByteView payload) {
  const auto id = ReadFields<std::uint32_t, std::uint16_t>(payload);
  if (!id) return std::nullopt;
  return Share::AckQueue{std::get<0>(*id), std::get<1>(*id)};
}

std::size_t ChunkCount(std::size_t frameBytes, int mtu) {
  const auto chunkBytes = static_cast<std::size_t>(mtu);
  return frameBytes / chunkBytes + (frameBytes % chunkBytes != 0 ? 1 : 0);
}

std::size_t MaxFrameBytes(int mtu) {
  const std::int64_t bytes = std::int64_t{mtu} * std::int64_t{kMaxChunksPerFrame};
  // An `mtu` of 40000 would give 2621400000, more than the signed 32-bit length holds, so the
  // result is capped; a negative `mtu` gives 0.
  return static_cast<std::size_t>(std::clamp<std::int64_t>(bytes, 0, std::numeric_limits<std::int32_t>::max()));
}

bool FitsOneFrame(std::size_t payloadBytes, int mtu) { return kRecordHeadBytes + payloadBytes <= MaxFrameBytes(mtu); }

}  // namespace Net::Wire
