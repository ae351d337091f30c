#pragma once

#include <atomic>

#include "net/protocol/RPCModel.h"
#include "net/wire/Record.h"
#include "platform/base/ItemLimit.h"

/// From records to the models that the two ends queue and dispatch.
namespace Net::Wire {

/// A raw record longer than this ends its packet.
inline constexpr std::size_t kBigDataBytes = 32767;

/// The most objects, texts and entries that a peer's call or operation list may hold; numbers in arrays do not count.
inline std::atomic<std::size_t> MaxItemsPerRecord = 1 << 18;

/// Runs `decode` on a peer's payload, and has it fail beyond `MaxItemsPerRecord` times `records`.
[[nodiscard]] auto DecodeLimited(const auto& decode, std::size_t records = 1) {
  const ItemLimit limit(MaxItemsPerRecord * records);
  return decode();
}

/// The model has its own copy of the payload, so it may be kept, queued or posted.
[[nodiscard]] Share::RPCModel ToModel(const Record& record);

/// Gives `model` the name, mask and parameters of the call in its payload. False when that could not be decoded.
[[nodiscard]] bool Decode(Share::RPCModel& model, FunctionRef<Share::FuncData(ByteView)> deserialize);

/// A raw record to be sent, marked `bigData` if it is that long.
[[nodiscard]] Share::RPCModel RawModel(std::uint8_t cmd, Bytes buffer);

}  // namespace Net::Wire
