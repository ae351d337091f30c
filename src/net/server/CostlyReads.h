#pragma once

#include <deque>

#include "platform/base/Clock.h"

namespace Net::Server {

/// The datagrams and stream reads of one client that no peer within the protocol's limits sends: a body beyond what
/// its client ever puts in one, a trailer that lies, a body that fails to unpack, more items than its bytes earn. Kept
/// over a window of time, so that a rare one is forgotten and a steady stream of them removes the client. For the
/// thread that reads the client.
class CostlyReads {
 public:
  /// Counts one at `now`, and says how many fell within `window` up to it.
  int Count(TimePoint now, Duration window) {
    while (!times_.empty() && times_.front() + window <= now) times_.pop_front();
    times_.push_back(now);
    return static_cast<int>(times_.size());
  }

 private:
  std::deque<TimePoint> times_;
};

}  // namespace Net::Server
