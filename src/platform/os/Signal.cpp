#include "platform/os/Signal.h"

#include "platform/os/Thread.h"

namespace Os {

void Signal::Notify() {
  if (!pending_.exchange(true)) WakeAll();
}

bool Signal::WaitUntil(TimePoint deadline) {
  const WaitScope waiting;
  const std::stop_token stop = CurrentStopToken();
  const std::stop_callback onStop(stop, [this] { WakeAll(); });
  std::unique_lock lock(mutex_);
  const auto isOver = [&] { return pending_ || stop.stop_requested(); };
  if (deadline == TimePoint::max()) {
    changed_.wait(lock, isOver);
  } else {
    changed_.wait_until(lock, deadline, isOver);
  }
  return !stop.stop_requested() && pending_.exchange(false);
}

void Signal::WakeAll() {
  // Passing through the lock puts the wake-up after the waiter's test; waking outside it spares the waiter a second
  // sleep on the lock.
  { const std::lock_guard lock(mutex_); }
  changed_.notify_all();
}

}  // namespace Os
