#pragma once

#include <atomic>

namespace Net::Config {

struct GlobalConfig {
  /// The run flag of every `BackgroundLoop`. Closing a client clears it; `BackgroundLoop::RunAll` sets it.
  static inline std::atomic<bool> ThreadPoolRun = false;
};

}  // namespace Net::Config
