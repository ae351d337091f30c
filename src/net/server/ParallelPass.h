#pragma once

#include <cstddef>

#include "platform/base/Clock.h"
#include "platform/base/FunctionRef.h"

namespace Net::Server {

/// A loop that is run again and again, on as many pool threads as its recent cost calls for. An item usually takes
/// microseconds, and then waking threads that contend with each other would cost more than the work itself.
class ParallelPass {
 public:
  /// Returns when `body` has been called for every index below `count`.
  void Run(std::size_t count, FunctionRef<void(std::size_t)> body);

 private:
  Duration itemCost_{};  // A moving average.
};

}  // namespace Net::Server
