#pragma once

#include <chrono>
#include <thread>

namespace Testing {

/// Polls `condition` until it holds; false when the deadline passes first. The deadline is generous because it only
/// bounds a failure.
template <class Condition>
[[nodiscard]] bool WaitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace Testing
