#pragma once

#include <optional>

#include "net/protocol/Reliable.h"
#include "platform/base/Bytes.h"

namespace Net::Wire {

inline constexpr std::size_t kChunkHeadBytes = 16;
inline constexpr std::size_t kMaxChunksPerFrame = 65535;

/// One piece of a reliable frame, viewing the datagram that it arrived in.
struct Chunk {
  std::uint32_t frame = 0;
  std::uint16_t index = 0;
  std::uint16_t count = 0;
  std::int32_t frameBytes = 0;
  ByteView bytes;
};

/// Empty when the header contradicts itself or `mtu`: a peer may send anything.
[[nodiscard]] std::optional<Chunk> ParseChunk(ByteView payload, int mtu);

/// Appends the whole record, head included.
void AppendChunkRecord(Bytes& packet, const Chunk& chunk);

/// The payload of an acknowledgement, and of a request for one chunk.
[[nodiscard]] Bytes PackChunkId(std::uint32_t frame, std::uint16_t index);
/// Empty when the payload is cut short.
[[nodiscard]] std::optional<Share::AckQueue> ParseChunkId(ByteView payload);

[[nodiscard]] std::size_t ChunkCount(std::size_t frameBytes, int mtu);

/// The longest body that a frame's 16-bit chunk count and 32-bit length can describe.
[[nodiscard]] std::size_t MaxFrameBytes(int mtu);

/// Whether a record with such a payload can travel on the reliable channel at all.
[[nodiscard]] bool FitsOneFrame(std::size_t payloadBytes, int mtu);

}  // namespace Net::Wire
