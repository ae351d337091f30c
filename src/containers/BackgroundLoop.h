#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "platform/base/Clock.h"

namespace Net::Config {

/// A process-wide loop, such as the buffer pool's sweep or the timer loop. It pauses and makes a pass, over and over,
/// until it finds `GlobalConfig::ThreadPoolRun` clear; then its thread ends until the next `RunAll`.
class BackgroundLoop {
 public:
  /// Calls `RunAll`. `pass` runs on the loop's own thread; an error from it ends that pass only.
  BackgroundLoop(Duration pause, std::function<void()> pass);
  /// Cuts the pause short and waits for a pass under way.
  ~BackgroundLoop();

  /// Sets the run flag and starts every loop that has ended. It may race with a loop that is just ending, and may be
  /// called from a pass.
  static void RunAll();

  [[nodiscard]] bool IsRunning() const { return running_; }

 private:
  void Run(const std::stop_token& stop);
  [[nodiscard]] bool GoesOn();

  const Duration pause_;
  const std::function<void()> pass_;
  // Both change only under the lock of the list of loops.
  std::atomic<bool> running_ = false;
  std::jthread thread_;
};

}  // namespace Net::Config
