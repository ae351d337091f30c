#pragma once

#include "net/protocol/Reliable.h"
#include "platform/base/FunctionRef.h"

namespace Net::Wire {

/// Told how many chunks of a frame, or bytes of a stream packet, have got through.
using ProgressSink = FunctionRef<void(int done, int total)>;

[[nodiscard]] inline Share::RTProgress ProgressOf(int done, int total) {
  return {static_cast<float>(done) / static_cast<float>(total) * 100.0f, Share::RTState::Sending};
}

}  // namespace Net::Wire
