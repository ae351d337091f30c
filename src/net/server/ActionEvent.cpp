/*
 * Keeps timed actions in one list and runs those that are due whenever the clock is stepped. The
 * mutex guards the list, the ids and the clock, but is released while an action runs, so an action
 * may add or remove events. The update loop therefore holds no iterator and finds its next event
 * by id.
 */
#include "net/server/ActionEvent.h"

#include <algorithm>

namespace Net::Share {

int ActionEvent::AddEvent(float time, int invokeNum, std::function<void(const Boxed&)> act, Boxed obj) {
  return Add(time, invokeNum, [act = std::move(act), obj = std::move(obj)] {
    if (act) act(obj);
    return false;
  });
}

int ActionEvent::Add(float delay, int runs, std::function<bool()> action) {
  const std::lock_guard lock(mutex_);
  actions_.push_back(std::make_shared<Event>(Event{++actionId_, time_ + delay, delay, runs, std::move(action)}));
  return actionId_;
}

void ActionEvent::RemoveEvent(int actionId) {
  std::shared_ptr<Event> removed;  // What it owns is destroyed outside the lock.
  const std::lock_guard lock(mutex_);
  const auto found = std::ranges::find(actions_, actionId, &Event::actionId);
  if (found == actions_.end()) return;
  removed = std::move(*found);
  actions_.erase(found);
}

void ActionEvent::UpdateEvent() {
  {
    const std::lock_guard lock(mutex_);
    time_ += _DeltaTime;
  }
  for (auto event = NextDue(0); event; event = NextDue(event->actionId)) {
    if (event->action()) continue;
    // A count of 3 runs at 3, 2 and 1 and is then removed; 0 or less still runs once.
    if (event->invokeNum-- > 1) {
      event->time = Time() + event->timeMax;
    } else {
      RemoveEvent(event->actionId);
    }
  }
}

std::shared_ptr<ActionEvent::Event> ActionEvent::NextDue(int afterId) const {
  const std::lock_guard lock(mutex_);
  const auto first = std::ranges::upper_bound(actions_, afterId, {}, &Event::actionId);
  // The clock must be strictly past the due time: with steps of 0.05, a delay of 0.1 set at clock
  // 0 runs at the third update, not the second.
  const auto due = std::find_if(first, actions_.end(), [&](const auto& event) { return event->time < time_; });
  return due != actions_.end() ? *due : nullptr;
}

float ActionEvent::Time() const {
  const std::lock_guard lock(mutex_);
  return time_;
}

int ActionEvent::Count() const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(actions_.size());
}

}  // namespace Net::Share
