#pragma once

#include <functional>
#include <memory>

#include "platform/os/Thread.h"

namespace Net::Client {

/// A load test that runs until it is cancelled or destroyed.
class LoadTest {
 public:
  explicit LoadTest(std::function<void()> driver)
      : thread_(std::make_unique<Os::Thread>("LoadTest", std::move(driver))) {}

  /// Returns once the test's connections are closed.
  void Cancel() { thread_ = nullptr; }

 private:
  std::unique_ptr<Os::Thread> thread_;
};

}  // namespace Net::Client
