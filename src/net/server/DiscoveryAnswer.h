#pragma once

#include <mutex>

#include "platform/base/Bytes.h"
#include "platform/base/Clock.h"

namespace Net::Server {

/// The answer to a discovery frame: the host's last IPv4 address as text, or "0.0.0.0". It is kept for a few seconds,
/// because anyone may ask and a look-up can block.
class DiscoveryAnswer {
 public:
  [[nodiscard]] Bytes Get();

 private:
  std::mutex mutex_;
  Bytes answer_;
  TimePoint staleAt_ = TimePoint::min();
};

}  // namespace Net::Server
