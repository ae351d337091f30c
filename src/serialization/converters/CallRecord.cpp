#include "serialization/converters/CallRecord.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "platform/base/Utf.h"
#include "serialization/Messages.h"

namespace Net::Share::CallRecord {
namespace {

using Messages::kHasMask;
using Messages::kHasName;

constexpr std::size_t kMaxNameBytes = 255;

void WriteHead(Segment& record, const RPCModel& model) {
  if (model.func.size() > kMaxNameBytes) throw OverflowError("A method's name may have 255 bytes at most.");
  record.WriteByte(Messages::FlagsOf(model));
  if (!model.func.empty()) record.WriteByte(static_cast<std::uint8_t>(model.func.size()));
  record.Write(AsBytes(model.func));
  if (model.methodMask != 0) record.WriteRaw(model.methodMask);
}

void WriteBody(Segment& record, ByteView body) {
  if (const auto length = std::int64_t{record.Position} + std::ssize(body); length > record.Length()) {
    throw OverflowError(fmt::format("The call has {} bytes; {} is the limit.", length, record.Length()));
  }
  record.Write(body);
}

ByteView Take(ByteView& rest, std::size_t count) {
  if (rest.size() < count) throw FormatError("The head of a call runs past its end.");
  return std::exchange(rest, rest.subspan(count)).first(count);
}

FuncData TakeHead(ByteView& rest) {
  FuncData call;
  const std::uint8_t flags = Take(rest, 1)[0];
  if ((flags & kHasName) != 0) {
    const std::size_t length = Take(rest, 1)[0];
    call.name = ValidUtf8(AsText(Take(rest, length)));
  }
  if ((flags & kHasMask) != 0) {
    const ByteView mask = Take(rest, 2);
    call.mask = static_cast<std::uint16_t>(mask[0] | mask[1] << 8);
  }
  return call;
}

}  // namespace

Bytes Write(const RPCModel& model, ByteView prefix, FunctionRef<Bytes()> writeBody) {
  const auto write = [&](Segment& record) {
    record.Write(prefix);
    WriteHead(record, model);
    WriteBody(record, writeBody());
  };
  return Messages::WriteOrLog(write, [&] { return model.func + "方法"; });
}

FuncData Read(ByteView buffer, int index, int count, FunctionRef<std::vector<Boxed>(ByteView)> readBody) {
  if (index < 0 || count < 1 || count > std::ssize(buffer)) {
    FuncData refused;
    refused.error = true;
    return refused;
  }
  const ByteView tail = buffer.subspan(std::min<std::size_t>(index, buffer.size()));
  ByteView rest = tail.first(std::min<std::size_t>(count, tail.size()));
  FuncData call = TakeHead(rest);
  call.error = count > std::ssize(tail);
  if (!call.error) call.pars = readBody(rest);
  return call;
}

}  // namespace Net::Share::CallRecord
