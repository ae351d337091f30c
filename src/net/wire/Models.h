#pragma once

#include "net/protocol/RPCModel.h"
#include "net/wire/Record.h"

/// From records to the models that the two ends queue and dispatch.
namespace Net::Wire {

/// A raw record longer than this ends its packet.
inline constexpr std::size_t kBigDataBytes = 32767;

/// The model has its own copy of the payload, so it may be kept, queued or posted.
[[nodiscard]] Share::RPCModel ToModel(const Record& record);

/// Gives `model` the name, mask and parameters of `call`. False when the call could not be decoded.
[[nodiscard]] bool Decode(Share::RPCModel& model, Share::FuncData call);

/// A raw record to be sent, marked `bigData` if it is that long.
[[nodiscard]] Share::RPCModel RawModel(std::uint8_t cmd, Bytes buffer);

}  // namespace Net::Wire
