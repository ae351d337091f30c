/*
 * Keeps timed steps in a map ordered by id and runs the due ones from Scan. Scan fetches one step
 * at a time, runs it with the mutex released, and then removes or rearms it. A step can therefore
 * call Add or Remove itself, and it outlives its own removal because Scan shares its ownership.
 */
#include "net/client/TimerList.h"

#include "containers/NDebug.h"

namespace Net::Event {
namespace {

bool RunsOut(const std::function<bool()>& step) {
  try {
    return step();
  } catch (const std::exception& error) {
    NDebug::LogWarning(std::string("事件处理异常:") + error.what());
    return true;
  }
}

}  // namespace

int TimerList::Add(Duration delay, Duration interval, std::function<bool()> step) {
  TimeAct entry{clock_.Now() + delay, interval, std::make_shared<const std::function<bool()>>(std::move(step))};
  const std::lock_guard lock(mutex_);
  timeActs_.emplace(++actionId_, std::move(entry));
  return actionId_;
}

void TimerList::Remove(int actionId) {
  decltype(timeActs_)::node_type removed;  // What the action owns dies after the lock is released.
  const std::lock_guard lock(mutex_);
  removed = timeActs_.extract(actionId);
}

void TimerList::Scan() {
  // Each Add raises the id, so an action added during this scan lies beyond the limit and waits
  // for the next one.
  const int lastId = LastId();
  int actionId = 0;
  while (const auto step = NextDue(actionId, lastId)) {
    if (RunsOut(*step)) {
      Remove(actionId);
    } else {
      Rearm(actionId);
    }
  }
}

std::shared_ptr<const std::function<bool()>> TimerList::NextDue(int& actionId, int lastId) {
  const TimePoint now = clock_.Now();
  const std::lock_guard lock(mutex_);
  // Searching by id again, instead of keeping an iterator, still works when the last entry has
  // been removed.
  for (auto entry = timeActs_.upper_bound(actionId); entry != timeActs_.end() && entry->first <= lastId; ++entry) {
    if (now < entry->second.time) continue;
    actionId = entry->first;
    return entry->second.step;
  }
  return nullptr;
}

void TimerList::Rearm(int actionId) {
  const std::lock_guard lock(mutex_);
  // The step may have removed its own action.
  if (const auto entry = timeActs_.find(actionId); entry != timeActs_.end()) {
    entry->second.time = clock_.Now() + entry->second.interval;
  }
}

int TimerList::LastId() {
  const std::lock_guard lock(mutex_);
  return actionId_;
}

}  // namespace Net::Event
