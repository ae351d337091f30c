#pragma once

#include <functional>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace Net::Share {

/// The one `Tables` of the process, made on first use: read by many threads at once, and changed by one at a time.
template <class Tables>
class ProcessWide {
 public:
  static auto Inspect(auto use) {
    const std::shared_lock lock(Instance().mutex_);
    return std::invoke(use, std::as_const(Instance().tables_));
  }

  static auto Change(auto use) {
    const std::lock_guard lock(Instance().mutex_);
    return std::invoke(use, Instance().tables_);
  }

 private:
  // Never destroyed: a worker thread may still convert while the process exits.
  static ProcessWide& Instance() {
    static auto& instance = *new ProcessWide;
    return instance;
  }

  std::shared_mutex mutex_;
  Tables tables_;
};

}  // namespace Net::Share
