#pragma once

#include <algorithm>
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

/// What reading a peer's bodies may cost: the bytes that gzipped ones unpack to, and the objects, texts and entries
/// that their calls and lists decode to.
struct BodyCost {
  std::size_t unpackedBytes = 0;
  std::size_t items = 0;
};

/// What reading all that one datagram or stream read brings may cost, the frames that it completes included. A body
/// adds its share of items when it is read, in proportion to its own bytes as they came and to what it unpacks to, so
/// that what a peer can make the reader decode stays in proportion to what it may unpack. Belongs to the thread that
/// reads.
struct BodyBudget {
  BodyCost left;
  /// What each byte of a body adds.
  BodyCost perByte;
  /// What all the shares together may still add.
  BodyCost room = {SIZE_MAX, SIZE_MAX};
  /// A body met the end of the budget, and the rest of what brought it was dropped.
  bool isSpent = false;

  void Add(std::size_t bodyBytes);
  /// The items that a gzipped body earns for what it unpacks to.
  void AddUnpacked(std::size_t unpackedBytes);
};

/// While it lives, the decoders on this thread may make at most `most` items, and no more than `budget` has left. When
/// it ends, what they made is taken from the budget, and one that met the limit has spent it.
class BudgetLimit {
 public:
  BudgetLimit(BodyBudget* budget, std::size_t most);
  ~BudgetLimit();
  BudgetLimit(const BudgetLimit&) = delete;
  BudgetLimit& operator=(const BudgetLimit&) = delete;

 private:
  BodyBudget* budget_;
  std::size_t granted_;
  ItemLimit limit_;
};

/// Runs `decode` on a peer's payload, and has it fail beyond `MaxItemsPerRecord` times `records`, or beyond `budget`.
[[nodiscard]] auto DecodeLimited(const auto& decode, std::size_t records = 1, BodyBudget* budget = nullptr) {
  const BudgetLimit limit(budget, MaxItemsPerRecord * records);
  return decode();
}

/// The model has its own copy of the payload, so it may be kept, queued or posted.
[[nodiscard]] Share::RPCModel ToModel(const Record& record);

/// Gives `model` the name, mask and parameters of the call in its payload. False when that could not be decoded; throws
/// beyond `MaxItemsPerRecord` or `budget`, from which it takes the items that the call holds.
[[nodiscard]] bool Decode(Share::RPCModel& model, FunctionRef<Share::FuncData(ByteView)> deserialize,
                          BodyBudget* budget = nullptr);

/// What a reader does with a record before it becomes a model.
enum class Screen { Take, Skip, Stop };

/// How one end reads the bodies of a peer.
struct BodyReading {
  End end;
  /// Looks at each record first, and may skip it or end the body.
  FunctionRef<Screen(const Record&)> screen;
  /// Whether a call record of this command is decoded; one that is not is passed on with its payload as it came.
  FunctionRef<bool(std::uint8_t cmd)> decodes;
  FunctionRef<Share::FuncData(ByteView)> deserialize;
  /// What the body may cost together with the others that came with it; none for a peer that is trusted with the limits
  /// of a record.
  BodyBudget* budget = nullptr;
};

/// Hands `handle` each record of `body` as a model, in order, as `ReadBody` finds them, after adding the body's share
/// to the budget. A call that could not be decoded ends the body; one beyond the budget throws, as does a body that
/// says that it unpacks beyond it, before it is unpacked, that turns out to, or that fails to unpack, and the budget is
/// then spent. What an unpack yielded is taken from the budget however it ends.
void ReadModels(ByteView body, const BodyReading& reading, FunctionRef<void(const Share::RPCModel&)> handle);

/// A raw record to be sent, marked `bigData` if it is that long.
[[nodiscard]] Share::RPCModel RawModel(std::uint8_t cmd, Bytes buffer);

}  // namespace Net::Wire
