#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace Os {

/// Carries work from any thread to the one that runs the main loop.
class MainThreadContext {
 public:
  /// The context that the calling thread serves; null when it serves none.
  [[nodiscard]] static std::shared_ptr<MainThreadContext> Current();
  static void SetCurrent(std::shared_ptr<MainThreadContext> context);

  /// Always queues, also on the main thread.
  void Post(std::function<void()> work);

  /// Runs, in order, what was posted before this call. An exception reaches the caller and leaves the rest queued.
  void RunPosted();

  [[nodiscard]] bool HasPosted() const;

 private:
  [[nodiscard]] std::size_t PostedCount() const;
  std::function<void()> Take();

  mutable std::mutex mutex_;
  std::deque<std::function<void()>> posted_;
};

}  // namespace Os
