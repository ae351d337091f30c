#include "net/wire/Payloads.h"

#include <utility>

#include "net/wire/Fields.h"
#include "platform/base/Errors.h"
#include "platform/base/Utf.h"
#include "serialization/BufferPool.h"

namespace Net::Wire {
namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

std::int64_t TicksOf(Duration duration) { return std::chrono::duration_cast<Ticks>(duration).count(); }

}  // namespace

Bytes PackPing(TimePoint now) { return PackFields(TicksOf(now.time_since_epoch())); }

bool IsPing(ByteView payload) { return ReadField<std::int64_t>(payload, 0).has_value(); }

std::optional<double> RoundTripMs(ByteView echo, TimePoint now, Duration limit) {
  const auto sent = ReadField<std::int64_t>(echo, 0);
  const std::int64_t arrived = TicksOf(now.time_since_epoch());
  if (!sent || *sent > arrived || *sent < arrived - TicksOf(limit)) return std::nullopt;
  return std::chrono::duration<double, std::milli>(Ticks(arrived - *sent)).count();
}

Bytes PackIdentity(const Identity& identity) {
  Bytes payload = PackFields(identity.uid);
  AppendBytes(payload, PackText(identity.text));
  return payload;
}

std::optional<Identity> ParseIdentity(ByteView payload) {
  const auto uid = ReadField<std::int32_t>(payload, 0);
  if (!uid) return std::nullopt;
  return Identity{*uid, ParseText(payload.subspan(sizeof(std::int32_t)))};
}

Bytes PackText(std::string_view text) {
  Bytes bytes;
  for (const char16_t unit : ToUtf16(text)) AppendFields(bytes, unit);
  return bytes;
}

std::string ParseText(ByteView bytes) {
  std::u16string units;
  for (std::size_t offset = 0; offset + 1 < bytes.size(); offset += 2) {
    units += static_cast<char16_t>(bytes[offset] | bytes[offset + 1] << 8);
  }
  if (bytes.size() % 2 != 0) units += u'\uFFFD';
  return ToUtf8(units);
}

Bytes PackEndPoint(const Os::EndPoint& point) {
  Share::Segment segment = Share::BufferPool::Take(10);
  segment.WriteValue(std::int64_t{point.address.ToLittleEndian()});
  segment.WriteValue(std::int32_t{point.port});
  return segment.ToArray(/*recovery=*/true);
}

Os::EndPoint ParseEndPoint(ByteView payload) {
  Share::Segment segment(payload);
  const auto address = segment.ReadValue<std::int64_t>();
  const auto port = segment.ReadValue<std::int32_t>();
  if (!std::in_range<std::uint32_t>(address)) throw ArgumentOutOfRangeError("address");
  if (!std::in_range<std::uint16_t>(port)) throw ArgumentOutOfRangeError("port");
  return {Os::IpAddress::FromLittleEndian(static_cast<std::uint32_t>(address)), static_cast<std::uint16_t>(port)};
}

}  // namespace Net::Wire
