#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/FunctionRef.h"
#include "platform/os/Thread.h"

namespace Os {

/// Threads for short-lived work. Tasks may block, so the pool grows whenever all its threads are busy.
class ThreadPool {
 public:
  static constexpr std::size_t kDefaultMaxThreads = 256;

  explicit ThreadPool(std::size_t maxThreads = kDefaultMaxThreads) : maxThreads_(maxThreads) {}

  /// Asks running tasks to stop, waits for them and drops those that have not begun.
  ~ThreadPool();

  [[nodiscard]] static ThreadPool& Shared();

  /// An exception that leaves `task` is written to the standard error stream.
  void Run(std::function<void()> task);

  /// Calls `body` once for each index below `count`, on the calling thread and on pool threads, `maxParallel` in all
  /// (0: one a core). Returns when every call has, then throws the exception of the lowest index that failed.
  void ParallelFor(std::size_t count, FunctionRef<void(std::size_t)> body, std::size_t maxParallel = 0);

 private:
  void Work();
  std::function<void()> NextTask();

  const std::size_t maxThreads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> tasks_;
  std::size_t idleThreads_ = 0;
  bool closing_ = false;
  std::vector<std::unique_ptr<Thread>> threads_;
};

}  // namespace Os
