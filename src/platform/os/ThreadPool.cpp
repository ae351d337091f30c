#include "platform/os/ThreadPool.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>

namespace Os {
namespace {

/// Shared with its helpers, because one may begin after the loop has ended; it then finds no index left.
class ParallelLoop {
 public:
  ParallelLoop(std::size_t count, FunctionRef<void(std::size_t)> body) : count_(count), body_(body) {}

  void Help() {
    std::size_t done = 0;
    for (std::size_t index = next_++; index < count_; index = next_++, ++done) Call(index);
    const std::lock_guard lock(mutex_);
    done_ += done;
    if (done_ == count_) finished_.notify_one();
  }

  void Finish() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return done_ == count_; });
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  }

 private:
  void Call(std::size_t index) {
    std::exception_ptr error;
    try {
      return body_(index);
    } catch (...) {
      error = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    if (!error_ || index < errorIndex_) {
      error_.swap(error);
      errorIndex_ = index;
    }
  }

  const std::size_t count_;
  const FunctionRef<void(std::size_t)> body_;
  std::atomic<std::size_t> next_ = 0;
  std::mutex mutex_;
  std::condition_variable finished_;
  std::size_t done_ = 0;
  std::exception_ptr error_;
  std::size_t errorIndex_ = 0;
};

std::size_t CoreCount() {
  static const std::size_t count = std::max(1U, std::thread::hardware_concurrency());
  return count;
}

}  // namespace

ThreadPool::~ThreadPool() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  for (const auto& thread : threads_) thread->RequestStop();
  threads_.clear();
}

ThreadPool& ThreadPool::Shared() {
  static ThreadPool pool;
  return pool;
}

void ThreadPool::Run(std::function<void()> task) {
  {
    const std::lock_guard lock(mutex_);
    if (closing_ || !task) return;
    tasks_.push_back(std::move(task));
    if (tasks_.size() > idleThreads_ && threads_.size() < maxThreads_) {
      threads_.push_back(std::make_unique<Thread>(fmt::format("Pool{}", threads_.size()), [this] { Work(); }));
      ++idleThreads_;
    }
  }
  changed_.notify_one();
}

void ThreadPool::ParallelFor(std::size_t count, FunctionRef<void(std::size_t)> body, std::size_t maxParallel) {
  const auto loop = std::make_shared<ParallelLoop>(count, body);
  const std::size_t width = std::min(count, maxParallel != 0 ? maxParallel : CoreCount());
  for (std::size_t helper = 1; helper < width; ++helper) Run([loop] { loop->Help(); });
  loop->Help();
  loop->Finish();
}

void ThreadPool::Work() {
  while (auto task = NextTask()) {
    try {
      task();
    } catch (const std::exception& error) {
      fmt::print(stderr, "A pool task ended with an error: {}\n", error.what());
    }
    task = nullptr;
    const std::lock_guard lock(mutex_);
    ++idleThreads_;
  }
}

std::function<void()> ThreadPool::NextTask() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return closing_ || !tasks_.empty(); });
  if (closing_) return nullptr;
  --idleThreads_;
  auto task = std::move(tasks_.front());
  tasks_.pop_front();
  return task;
}

}  // namespace Os
