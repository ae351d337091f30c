#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "net/server/PassPace.h"
#include "platform/os/Signal.h"

namespace Net::Server {

/// Hands items from any thread to one worker, which sleeps while there are none.
template <class Item>
class WorkQueue {
 public:
  /// `bytes` is what the item counts for in `WaitingBytes`.
  void Enqueue(Item item, std::size_t bytes = 0) {
    {
      const std::lock_guard lock(mutex_);
      waiting_.push_back(std::move(item));
      count_ = waiting_.size();
      bytes_ += bytes;
    }
    arrived_.Notify();
  }

  [[nodiscard]] std::size_t Count() const { return count_; }
  [[nodiscard]] std::size_t WaitingBytes() const { return bytes_; }

  /// Replaces `batch` with all that is waiting, at most once a millisecond. It comes back empty when `deadline` passes
  /// first or the thread is asked to stop.
  void TakeAll(std::vector<Item>& batch, TimePoint deadline = TimePoint::max()) {
    batch.clear();
    pace_.Wait();
    arrived_.WaitUntil(deadline);
    pace_.BeginPass();
    MoveInto(batch);
  }

  void Clear() {
    std::vector<Item> dropped;
    MoveInto(dropped);
  }

 private:
  void MoveInto(std::vector<Item>& empty) {
    const std::lock_guard lock(mutex_);
    waiting_.swap(empty);
    count_ = 0;
    bytes_ = 0;
  }

  std::mutex mutex_;
  std::vector<Item> waiting_;
  std::atomic<std::size_t> count_ = 0;
  std::atomic<std::size_t> bytes_ = 0;
  Os::Signal arrived_;
  PassPace pace_;
};

}  // namespace Net::Server
