#pragma once

#include <atomic>

#include "net/protocol/RPCModel.h"

namespace Net::Share {

/// Where a request waits for its reply. The receive thread stores `model` and then sets `IsCompleted`; the waiter reads
/// `model` only once it has seen that.
struct RPCModelTask {
  std::atomic<bool> IsCompleted = false;
  RPCModel model;
};

}  // namespace Net::Share
