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

Share::RPCModel RawModel(std::uint8_t cmd, Bytes buffer) {
  const bool bigData = buffer.size() > kBigDataBytes;
  Share::RPCModel model(cmd, std::move(buffer));
  model.bigData = bigData;
  return model;
}

}  // namespace Net::Wire
