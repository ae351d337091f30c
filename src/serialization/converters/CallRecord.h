#pragma once

#include <vector>

#include "net/protocol/RPCModel.h"
#include "platform/base/FunctionRef.h"

/// What surrounds the parameters in the two protobuf forms of a call: a flag byte, then a name and a mask if it says
/// so.
namespace Net::Share::CallRecord {

/// Logs any failure and gives no bytes. A record may be as long as a segment of the pool's default size.
[[nodiscard]] Bytes Write(const RPCModel& model, ByteView prefix, FunctionRef<Bytes()> writeBody);

/// A range that does not lie in `buffer` sets `error`; a head or a body that cannot be read raises one.
[[nodiscard]] FuncData Read(ByteView buffer, int index, int count, FunctionRef<std::vector<Boxed>(ByteView)> readBody);

}  // namespace Net::Share::CallRecord
