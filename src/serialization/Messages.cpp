#include "serialization/Messages.h"

#include <fmt/core.h>

#include "containers/NDebug.h"
#include "serialization/BufferPool.h"

namespace Net::Share::Messages {
namespace {

bool TryWrite(FunctionRef<void()> write, FunctionRef<std::string()> subject) {
  try {
    write();
    return true;
  } catch (const std::exception& failure) {
    NDebug::LogError(fmt::format("序列化:{}出错 详细信息:{}", subject(), failure.what()));
    return false;
  }
}

}  // namespace

std::uint8_t FlagsOf(const RPCModel& model) {
  return static_cast<std::uint8_t>((model.func.empty() ? 0 : kHasName) | (model.methodMask == 0 ? 0 : kHasMask));
}

Bytes WriteOrLog(FunctionRef<void(Segment&)> write, FunctionRef<std::string()> subject) {
  Segment segment = BufferPool::Take();
  if (!TryWrite([&] { write(segment); }, subject)) segment.SetPositionLength(0);
  return segment.ToArray(/*recovery=*/true);
}

void WriteObjectOrLog(Reflect::View value, FunctionRef<void()> write) {
  TryWrite(write, [&] { return value.ToString(); });
}

FuncData ReadOrLog(FunctionRef<void(FuncData&)> read) {
  FuncData call;
  try {
    read(call);
  } catch (const std::exception& failure) {
    NDebug::LogError(fmt::format("解析[{}]出错 详细信息:{}", call.name, failure.what()));
    call.pars.clear();
    call.error = true;
  }
  return call;
}

const Reflect::Type& TypeOf(Reflect::View value) {
  if (!value) throw NullReferenceError("Null has no type to travel under.");
  return *value.type;
}

}  // namespace Net::Share::Messages
