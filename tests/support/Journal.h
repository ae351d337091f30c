#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/WaitUntil.h"

namespace Testing {

/// Notes, in order and from any thread, what a test's hooks have seen.
class Journal {
 public:
  void Note(std::string entry) {
    const std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
  }

  /// Empties the journal, once it has `count` entries or has been waited for in vain.
  [[nodiscard]] std::vector<std::string> Take(std::size_t count = 0,
                                              std::chrono::milliseconds patience = std::chrono::seconds(30)) {
    (void)WaitUntil([&] { return Size() >= count; }, patience);
    const std::lock_guard lock(mutex_);
    return std::exchange(entries_, {});
  }

 private:
  [[nodiscard]] std::size_t Size() {
    const std::lock_guard lock(mutex_);
    return entries_.size();
  }

  std::mutex mutex_;
  std::vector<std::string> entries_;
};

}  // namespace Testing
