#include "net/wire/Record.h"

#include "containers/NDebug.h"
#include "net/protocol/NetCmd.h"
#include "net/wire/Fields.h"
#include "serialization/UnZipHelper.h"

namespace Net::Wire {
namespace {

using Share::NetCmd;

constexpr std::uint8_t kCallMarker = 'D';
constexpr std::uint8_t kRawMarker = 'J';

/// No sender's queue holds more, while one datagram could unpack to millions.
constexpr int kMaxRecordsPerBody = 65535;

bool IsGzipped(ByteView body) { return body.size() >= 3 && body[0] == 0x1F && body[1] == 0x8B && body[2] == 0x08; }

void ReadRecords(ByteView body, FunctionRef<bool(const Record&)> handle) {
  for (int left = kMaxRecordsPerBody; left > 0; --left) {
    const auto record = ParseRecord(body);
    if (!record || !handle(*record)) return;
    body = body.subspan(record->WireBytes());
  }
}

}  // namespace

void AppendRecordHead(Bytes& body, bool kernel, std::uint8_t cmd, std::size_t payloadBytes) {
  AppendFields(body, kernel ? kCallMarker : kRawMarker, cmd, static_cast<std::int32_t>(payloadBytes));
}

void AppendRecord(Bytes& body, const Record& record) {
  AppendRecordHead(body, record.kernel, record.cmd, record.payload.size());
  AppendBytes(body, record.payload);
}

std::optional<Record> ParseRecord(ByteView body) {
  if (body.empty()) return std::nullopt;
  if (body[0] != kCallMarker && body[0] != kRawMarker) {
    NDebug::LogError("[忽略]协议出错!");
    return std::nullopt;
  }
  const auto length = ReadField<std::int32_t>(body, 2);
  if (!length || *length < 0 || std::cmp_greater(*length, body.size() - kRecordHeadBytes)) return std::nullopt;
  return Record{body[0] == kCallMarker, body[1], body.subspan(kRecordHeadBytes, static_cast<std::size_t>(*length))};
}

void ReadBody(ByteView body, End reader, FunctionRef<bool(const Record&)> handle, std::size_t maxUnpackedBytes) {
  ReadBody(body, reader, handle,
           [&](ByteView packed) { return Share::UnZipHelper::Decompress(packed, maxUnpackedBytes); });
}

void ReadBody(ByteView body, End reader, FunctionRef<bool(const Record&)> handle, FunctionRef<Bytes(ByteView)> unpack) {
  if (body.size() < (reader == End::Client ? 3 : kRecordHeadBytes)) return;
  if (!IsGzipped(body)) return ReadRecords(body, handle);
  // A chunk travels alone. Thousands of them, each a gzipped frame, would multiply what one packet unpacks to.
  ReadRecords(unpack(body),
              [&](const Record& record) { return handle(record) && record.cmd != NetCmd::ReliableTransport; });
}

}  // namespace Net::Wire
