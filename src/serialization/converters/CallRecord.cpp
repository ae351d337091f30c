#include "serialization/converters/CallRecord.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "containers/NDebug.h"
#include "platform/base/Utf.h"
#include "serialization/BufferPool.h"

namespace Net::Share::CallRecord {
namespace {

constexpr std::uint8_t kHasName = 0x01;
constexpr std::uint8_t kHasMask = 0x02;
constexpr std::size_t kMaxNameBytes = 255;

void Append(Bytes& record, ByteView bytes) { record.insert(record.end(), bytes.begin(), bytes.end()); }

void AppendHead(Bytes& record, std::string_view name, std::uint16_t mask) {
  if (name.size() > kMaxNameBytes) throw OverflowError("A method's name may have 255 bytes at most.");
  record.push_back((name.empty() ? 0 : kHasName) | (mask == 0 ? 0 : kHasMask));
  if (!name.empty()) record.push_back(static_cast<std::uint8_t>(name.size()));
  Append(record, AsBytes(name));
  if (mask != 0) Append(record, std::array{static_cast<std::uint8_t>(mask), static_cast<std::uint8_t>(mask >> 8)});
}

void CheckLength(const Bytes& record) {
  const std::size_t limit = std::bit_ceil(static_cast<std::size_t>(std::max(BufferPool::Size.load(), 256)));
  if (record.size() > limit)
    throw OverflowError(fmt::format("The call has {} bytes; {} is the limit.", record.size(), limit));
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
  try {
    Bytes record = CopyOf(prefix);
    AppendHead(record, model.func, model.methodMask);
    Append(record, writeBody());
    CheckLength(record);
    return record;
  } catch (const std::exception& error) {
    NDebug::LogError(fmt::format("序列化:{}方法出错 详细信息:{}", model.func, error.what()));
    return {};
  }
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
