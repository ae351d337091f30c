#include "net/wire/Models.h"

namespace Net::Wire {

Share::RPCModel ToModel(const Record& record) { return {record.cmd, CopyOf(record.payload), record.kernel}; }

bool Decode(Share::RPCModel& model, FunctionRef<Share::FuncData(ByteView)> deserialize) {
  Share::FuncData call = DecodeLimited([&] { return deserialize(model.Payload()); });
  if (call.error) return false;
  model.func = std::move(call.name);
  model.methodMask = call.mask;
  model.pars = std::move(call.pars);
  return true;
}

void ReadModels(ByteView body, const BodyReading& reading, FunctionRef<void(const Share::RPCModel&)> handle) {
  ReadBody(body, reading.end, [&](const Record& record) {
    const Screen screen = reading.screen(record);
    if (screen != Screen::Take) return screen == Screen::Skip;
    Share::RPCModel model = ToModel(record);
    if (record.kernel && reading.decodes(record.cmd) && !Decode(model, reading.deserialize)) return false;
    handle(model);
    return true;
  });
}

Share::RPCModel RawModel(std::uint8_t cmd, Bytes buffer) {
  const bool bigData = buffer.size() > kBigDataBytes;
  Share::RPCModel model(cmd, std::move(buffer));
  model.bigData = bigData;
  return model;
}

}  // namespace Net::Wire
