#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "containers/NDebug.h"

namespace Testing {

/// Collects what any thread writes to the framework's log while it lives, as "[Level] text" without the time.
class LogCapture {
 public:
  LogCapture()
      : handler_(Net::NDebug::BindLogAll([store = store_](const std::string& line) {
          const std::lock_guard lock(store->mutex);
          store->lines.push_back(line.substr(line.find(']') + 1));
        })) {}
  ~LogCapture() { Net::NDebug::RemoveLogAll(handler_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] std::vector<std::string> Lines() const {
    const std::lock_guard lock(store_->mutex);
    return store_->lines;
  }

  /// How many lines contain `text`.
  [[nodiscard]] int Count(std::string_view text) const {
    const auto contains = [&](const std::string& line) { return line.find(text) != std::string::npos; };
    return static_cast<int>(std::ranges::count_if(Lines(), contains));
  }

  [[nodiscard]] bool Has(std::string_view text) const { return Count(text) > 0; }

 private:
  struct Store {
    std::mutex mutex;
    std::vector<std::string> lines;
  };

  // Shared with the handler, which another thread may still be running after it has been removed.
  std::shared_ptr<Store> store_ = std::make_shared<Store>();
  Net::NDebug::Handler handler_;
};

}  // namespace Testing
