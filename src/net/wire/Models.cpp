#include "net/wire/Models.h"

#include <algorithm>

namespace Net::Wire {

Share::RPCModel ToModel(const Record& record) { return {record.cmd, CopyOf(record.payload), record.kernel}; }

bool Decode(Share::RPCModel& model, FunctionRef<Share::FuncData(ByteView)> deserialize, std::size_t& itemsLeft) {
  const std::size_t limit = std::min<std::size_t>(MaxItemsPerRecord, itemsLeft);
  Share::FuncData call;
  {
    const ItemLimit items(limit);
    call = deserialize(model.Payload());
    itemsLeft -= limit - items.Left();
  }
  if (call.error) return false;
  model.func = std::move(call.name);
  model.methodMask = call.mask;
  model.pars = std::move(call.pars);
  return true;
}

void ReadModels(ByteView body, const BodyReading& reading, FunctionRef<void(const Share::RPCModel&)> handle) {
  // Only the decoding counts, and not what the handlers do with the calls.
  std::size_t itemsLeft = reading.budget ? reading.budget->items : SIZE_MAX;
  const auto read = [&](const Record& record) {
    const Screen screen = reading.screen(record);
    if (screen != Screen::Take) return screen == Screen::Skip;
    Share::RPCModel model = ToModel(record);
    if (record.kernel && reading.decodes(record.cmd) && !Decode(model, reading.deserialize, itemsLeft)) return false;
    handle(model);
    return true;
  };
  ReadBody(body, reading.end, read, reading.budget ? reading.budget->unpackedBytes : SIZE_MAX);
}

Share::RPCModel RawModel(std::uint8_t cmd, Bytes buffer) {
  const bool bigData = buffer.size() > kBigDataBytes;
  Share::RPCModel model(cmd, std::move(buffer));
  model.bigData = bigData;
  return model;
}

}  // namespace Net::Wire
