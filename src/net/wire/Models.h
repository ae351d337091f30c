#pragma once

#include <atomic>
#include <optional>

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

/// Gives `model` the name, mask and parameters of the call in its payload. False when that could not be decoded; throws
/// beyond `MaxItemsPerRecord` or `itemsLeft`, from which it takes the items that the call holds.
[[nodiscard]] bool Decode(Share::RPCModel& model, FunctionRef<Share::FuncData(ByteView)> deserialize,
                          std::size_t& itemsLeft);

/// What a reader does with a record before it becomes a model.
enum class Screen { Take, Skip, Stop };

/// What reading one body may cost, beyond the limits of a record.
struct BodyBudget {
  /// What a gzipped body may unpack to.
  std::size_t unpackedBytes;
  /// The objects, texts and entries that all the calls of the body may decode to.
  std::size_t items;
};

/// How one end reads the bodies of a peer.
struct BodyReading {
  End end;
  /// Looks at each record first, and may skip it or end the body.
  FunctionRef<Screen(const Record&)> screen;
  /// Whether a call record of this command is decoded; one that is not is passed on with its payload as it came.
  FunctionRef<bool(std::uint8_t cmd)> decodes;
  FunctionRef<Share::FuncData(ByteView)> deserialize;
  /// None for a peer that is trusted with the limits of a record.
  std::optional<BodyBudget> budget;
};

/// Hands `handle` each record of `body` as a model, in order, as `ReadBody` finds them. A call that could not be
/// decoded ends the body; one beyond the budget throws, as does a body that unpacks beyond it.
void ReadModels(ByteView body, const BodyReading& reading, FunctionRef<void(const Share::RPCModel&)> handle);

/// A raw record to be sent, marked `bigData` if it is that long.
[[nodiscard]] Share::RPCModel RawModel(std::uint8_t cmd, Bytes buffer);

}  // namespace Net::Wire
