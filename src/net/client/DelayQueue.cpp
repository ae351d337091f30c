#include "net/client/DelayQueue.h"

#include "net/client/ClientClock.h"
#include "net/client/LoggingErrors.h"

namespace Net::Client {

DelayQueue::Ticket DelayQueue::Add(Duration delay, std::function<void()> action) {
  std::unique_ptr<Os::Thread> ended;  // Joined after the lock is released.
  const std::lock_guard lock(mutex_);
  const Ticket ticket(clock_.load()->Now() + delay, ++lastSerial_);
  actions_.emplace(ticket, std::move(action));
  if (!std::exchange(running_, true)) {
    ended = std::exchange(thread_, std::make_unique<Os::Thread>("DelayHandle", [this] { Run(); }));
  }
  changed_.Notify();
  return ticket;
}

void DelayQueue::Cancel(const Ticket& ticket) {
  const std::lock_guard lock(mutex_);
  actions_.erase(ticket);
  changed_.Notify();
}

void DelayQueue::Run() {
  while (const auto due = NextDue()) {
    changed_.WaitFor(PauseBefore(*clock_.load(), *due));
    if (Os::StopRequested()) return;
    if (const auto action = TakeDue()) LoggingErrors(action);
  }
}

std::optional<TimePoint> DelayQueue::NextDue() {
  const std::lock_guard lock(mutex_);
  running_ = !actions_.empty();
  return running_ ? std::optional(actions_.begin()->first.first) : std::nullopt;
}

std::function<void()> DelayQueue::TakeDue() {
  const std::lock_guard lock(mutex_);
  if (actions_.empty() || actions_.begin()->first.first > clock_.load()->Now()) return nullptr;
  return std::move(actions_.extract(actions_.begin()).mapped());
}

}  // namespace Net::Client
