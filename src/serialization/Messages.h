#pragma once

#include <exception>
#include <string_view>

#include "net/protocol/RPCModel.h"
#include "platform/base/FunctionRef.h"
#include "serialization/Segment.h"

/// What the converters do alike with a whole message.
namespace Net::Share::Messages {

/// The bits of the byte that opens a call.
inline constexpr std::uint8_t kHasName = 0x01;
inline constexpr std::uint8_t kHasMask = 0x02;

[[nodiscard]] std::uint8_t FlagsOf(const RPCModel& model);

/// What `write` puts into a pooled segment. When it fails, the result is empty and the failure is logged with
/// `subject()`.
[[nodiscard]] Bytes WriteOrLog(FunctionRef<void(Segment&)> write, FunctionRef<std::string()> subject);

/// Runs `write`, and logs a failure as that of encoding `value`.
void WriteObjectOrLog(Reflect::View value, FunctionRef<void()> write);

/// The call that `read` fills in. When it fails, the failure is logged and the call has its error flag, no parameters,
/// and whatever was read of its name and mask.
[[nodiscard]] FuncData ReadOrLog(FunctionRef<void(FuncData&)> read);

/// Raises `NullReferenceError` for null, which has no type.
[[nodiscard]] const Reflect::Type& TypeOf(Reflect::View value);

}  // namespace Net::Share::Messages
