#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/os/Signal.h"
#include "platform/os/Thread.h"

namespace Net::Client {

/// Runs short actions after a delay, on a thread that exists only while something is waiting. Unlike `EventSystem` it
/// is not paused by a client's close, so a reply wait still times out then. What is left at destruction is dropped.
class DelayQueue {
 public:
  using Ticket = std::pair<TimePoint, std::uint64_t>;

  /// Delays are measured on whatever `clock` points to, which has to outlive the queue.
  explicit DelayQueue(const std::atomic<const Clock*>& clock) : clock_(clock) {}

  Ticket Add(Duration delay, std::function<void()> action);

  /// Does nothing when the action has begun.
  void Cancel(const Ticket& ticket);

 private:
  void Run();
  /// Empty when nothing is left, and the thread has to end.
  [[nodiscard]] std::optional<TimePoint> NextDue();
  [[nodiscard]] std::function<void()> TakeDue();

  const std::atomic<const Clock*>& clock_;
  std::mutex mutex_;
  std::map<Ticket, std::function<void()>> actions_;
  std::uint64_t lastSerial_ = 0;
  bool running_ = false;
  Os::Signal changed_;
  std::unique_ptr<Os::Thread> thread_;
};

}  // namespace Net::Client
