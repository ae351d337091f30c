#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/Bytes.h"
#include "platform/base/FunctionRef.h"

namespace Net::Wire {

inline constexpr std::size_t kRecordHeadBytes = 6;

/// One record of a body, viewing the buffer that it arrived in.
struct Record {
  bool kernel = false;  ///< The payload is a serialized remote call.
  std::uint8_t cmd = 0;
  ByteView payload;

  [[nodiscard]] std::size_t WireBytes() const { return kRecordHeadBytes + payload.size(); }
};

void AppendRecord(Bytes& body, const Record& record);
void AppendRecordHead(Bytes& body, bool kernel, std::uint8_t cmd, std::size_t payloadBytes);

/// The record that `body` starts with. Empty when it is cut short, or has no marker, which is logged.
[[nodiscard]] std::optional<Record> ParseRecord(ByteView body);

/// The reader of a body.
enum class End { Client, Server };

/// Hands `handle` each record in turn, until it returns false. A malformed record ends the body; whether a payload
/// suits its command is for the payload's own parser to say. A gzipped body is unpacked first; that throws when it is
/// corrupt or grows beyond `maxUnpackedBytes`, and never beyond `UnZipHelper::MaxOutputBytes`.
void ReadBody(ByteView body, End reader, FunctionRef<bool(const Record&)> handle,
              std::size_t maxUnpackedBytes = SIZE_MAX);
/// The same, with a gzipped body unpacked by `unpack`.
void ReadBody(ByteView body, End reader, FunctionRef<bool(const Record&)> handle, FunctionRef<Bytes(ByteView)> unpack);

}  // namespace Net::Wire
