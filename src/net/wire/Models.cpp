/*
 * Turns the records of a peer's body into models while charging the work to a budget. `ReadModels`
 * first adds the body's share, then takes a fixed charge, and lets `ReadBody` call back to unpack
 * and to read each record. `Decode` runs under a `BudgetLimit`, which takes the items made from
 * the same budget when it ends. The budget carries over from one body to the next, so the reader
 * has to pass the same one for all that arrived together.
 */
#include "net/wire/Models.h"

#include <algorithm>

#include "serialization/UnZipHelper.h"

namespace Net::Wire {

namespace {

/// What a body counts for by itself, in items, so that the many small frames that one datagram may complete are
/// bounded as one large one would be.
constexpr std::size_t kBodyItems = 16;

// Stops at `SIZE_MAX` instead of wrapping, since a wrapped product would grant a tiny share.
std::size_t Saturated(std::size_t a, std::size_t b) { return b != 0 && a > SIZE_MAX / b ? SIZE_MAX : a * b; }

// Moves `share` from `room` to `left`, as far as `room` goes: with `left` 10, `room` 5 and `share`
// 8, `left` becomes 15 and `room` 0.
void AddUpTo(std::size_t& left, std::size_t& room, std::size_t share) {
  share = std::min(share, room);
  room -= share;
  left = share > SIZE_MAX - left ? SIZE_MAX : left + share;
}

}  // namespace

void BodyBudget::Add(std::size_t bodyBytes) {
  AddUpTo(left.unpackedBytes, room.unpackedBytes, Saturated(perByte.unpackedBytes, bodyBytes));
  AddUpTo(left.items, room.items, Saturated(perByte.items, bodyBytes));
}

void BodyBudget::AddUnpacked(std::size_t unpackedBytes) {
  AddUpTo(left.items, room.items, Saturated(perByte.items, unpackedBytes));
}

BudgetLimit::BudgetLimit(BodyBudget* budget, std::size_t most)
    : budget_(budget), granted_(budget != nullptr ? std::min(most, budget->left.items) : most), limit_(granted_) {}

BudgetLimit::~BudgetLimit() {
  if (budget_ == nullptr) return;
  // Granted 100 with 30 left over, the budget loses 70. This also runs when the decoder throws, so
  // a failed decode is charged too.
  budget_->left.items -= granted_ - limit_.Left();
  budget_->isSpent |= limit_.IsExceeded();
}

Share::RPCModel ToModel(const Record& record) { return {record.cmd, CopyOf(record.payload), record.kernel}; }

bool Decode(Share::RPCModel& model, FunctionRef<Share::FuncData(ByteView)> deserialize, BodyBudget* budget) {
  Share::FuncData call = DecodeLimited([&] { return deserialize(model.Payload()); }, 1, budget);
  if (call.error) return false;
  model.func = std::move(call.name);
  model.methodMask = call.mask;
  model.pars = std::move(call.pars);
  return true;
}

void ReadModels(ByteView body, const BodyReading& reading, FunctionRef<void(const Share::RPCModel&)> handle) {
  // Only the decoding counts, and not what the handlers do with the calls.
  BodyBudget* budget = reading.budget;
  const auto read = [&](const Record& record) {
    const Screen screen = reading.screen(record);
    // Returning true goes on to the next record and false ends the body, so `Skip` maps to true
    // and `Stop` to false.
    if (screen != Screen::Take) return screen == Screen::Skip;
    Share::RPCModel model = ToModel(record);
    if (record.kernel && reading.decodes(record.cmd) && !Decode(model, reading.deserialize, budget)) return false;
    handle(model);
    return true;
  };
  if (budget == nullptr) return ReadBody(body, reading.end, read);
  // The share comes before the charge and may help to pay it: with 6 items left and a share of 10,
  // the body just affords its 16.
  budget->Add(body.size());
  if (budget->left.items < kBodyItems) {
    budget->isSpent = true;
    throw OverflowError("The datagram brings too many bodies.");
  }
  budget->left.items -= kBodyItems;
  const auto unpack = [&](ByteView packed) {
    if (Share::UnZipHelper::DeclaredBytes(packed) > budget->left.unpackedBytes) {
      budget->isSpent = true;
      throw OverflowError("The body says that it unpacks beyond the budget.");
    }
    std::size_t produced = 0;
    try {
      // The declared length is only the peer's claim, so the real output is held to the same
      // bound.
      Bytes plain = Share::UnZipHelper::Decompress(packed, budget->left.unpackedBytes, &produced);
      budget->left.unpackedBytes -= plain.size();
      // Added before the records are read, so that decoding them can draw on these items.
      budget->AddUnpacked(plain.size());
      return plain;
    } catch (const Error&) {
      // Beyond the budget, damaged, or not the length that its trailer says: what was unpacked has cost all the same.
      budget->left.unpackedBytes -= std::min(produced, budget->left.unpackedBytes);
      budget->isSpent = true;
      throw;
    }
  };
  ReadBody(body, reading.end, read, unpack);
}

Share::RPCModel RawModel(std::uint8_t cmd, Bytes buffer) {
  // Measured before the move empties `buffer`. A length of 32767 is not marked, and 32768 is.
  const bool bigData = buffer.size() > kBigDataBytes;
  Share::RPCModel model(cmd, std::move(buffer));
  model.bigData = bigData;
  return model;
}

}  // namespace Net::Wire
