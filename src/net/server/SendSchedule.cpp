#include "net/server/SendSchedule.h"

#include <algorithm>

#include "net/server/NetPlayer.h"

namespace Net::Server {

void SendSchedule::Add(NetPlayer& player) {
  if (player.isScheduled_.exchange(true)) return;
  player.readyHold_ = player.shared_from_this();
  NetPlayer* first = ready_.load(std::memory_order_relaxed);
  do {
    player.nextReady_ = first;
  } while (!ready_.compare_exchange_weak(first, &player, std::memory_order_release, std::memory_order_relaxed));
  // Only the first of a pass has to wake the thread; the others find it awake or about to be.
  if (first == nullptr) arrived_.Notify();
}

void SendSchedule::AddAt(TimePoint due, NetPlayer& player) {
  if (due >= player.nextVisit_) return;
  player.nextVisit_ = due;
  visits_.push({due, player.weak_from_this()});
}

void SendSchedule::NextPass(const Clock& clock, Players& players) {
  players.clear();
  pace_.Wait();
  arrived_.WaitUntil(Deadline(clock));
  pace_.BeginPass();
  TakeReady(players);
  TakeDueVisits(clock.Now(), players);
  // Cleared before the pass, so that whatever is queued during it gets a pass of its own. An exchange, because it has
  // to see what was queued by those who found the flag set.
  for (const auto& player : players) player->isScheduled_.exchange(false);
}

void SendSchedule::Clear() {
  Players dropped;
  TakeReady(dropped);
  for (const auto& player : dropped) player->isScheduled_ = false;
  visits_ = {};
}

void SendSchedule::TakeReady(Players& players) {
  for (NetPlayer* player = ready_.exchange(nullptr, std::memory_order_acquire); player != nullptr;) {
    NetPlayer* next = std::exchange(player->nextReady_, nullptr);
    players.push_back(std::move(player->readyHold_));
    player = next;
  }
}

TimePoint SendSchedule::Deadline(const Clock& clock) const {
  if (visits_.empty()) return TimePoint::max();
  const TimePoint now = clock.Now();
  return Clock::Steady().Now() + (std::max(visits_.top().due, now) - now);
}

void SendSchedule::TakeDueVisits(TimePoint now, Players& players) {
  for (; !visits_.empty() && visits_.top().due <= now; visits_.pop()) {
    auto player = visits_.top().player.lock();
    if (!player || player->nextVisit_ != visits_.top().due) continue;
    player->nextVisit_ = TimePoint::max();
    if (!player->isScheduled_.exchange(true)) players.push_back(std::move(player));
  }
}

}  // namespace Net::Server
