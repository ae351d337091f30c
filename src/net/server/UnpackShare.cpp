/*
 * Keeps each client's pieces in order while several threads unpack for different clients. `Hand`
 * opens an entry and wakes a thread, `TakeTurn` marks the chosen entry as in turn, and `Next` is
 * then called until it returns nothing, which ends the turn. An entry outlives its last piece
 * until `Next` finds it empty, so `Follow` still queues behind a piece that is being worked on.
 * The callbacks run under the one mutex and must not call back into this class.
 */
#include "net/server/UnpackShare.h"

#include "net/server/NetPlayer.h"

namespace Net::Server {

bool UnpackShare::Follow(RevdDataBuffer& item, std::size_t weight) {
  const std::lock_guard lock(mutex_);
  const auto found = waiting_.find(item.client.get());
  if (found == waiting_.end()) return false;
  found->second.pieces.push_back({std::move(item), weight});
  found->second.weight += weight;
  return true;
}

void UnpackShare::Hand(RevdDataBuffer item, std::size_t weight) {
  {
    const std::lock_guard lock(mutex_);
    Waiting& waiting = waiting_[item.client.get()];
    // A client that already waits or is being read keeps its stamp, so more pieces do not cost it
    // its place.
    if (waiting.pieces.empty() && !waiting.isInTurn) waiting.since = ++arrivals_;
    waiting.pieces.push_back({std::move(item), weight});
    waiting.weight += weight;
  }
  arrived_.Notify();
}

std::size_t UnpackShare::WaitingWeight(const NetPlayer& client) const {
  const std::lock_guard lock(mutex_);
  const auto found = waiting_.find(&client);
  return found != waiting_.end() ? found->second.weight : 0;
}

std::shared_ptr<NetPlayer> UnpackShare::TakeTurn(Priority priority, TimePoint deadline) {
  while (true) {
    {
      const std::lock_guard lock(mutex_);
      Waiting* best = nullptr;
      double bestLeft = 0;
      int ready = 0;
      for (auto& [client, waiting] : waiting_) {
        if (waiting.isInTurn || waiting.pieces.empty()) continue;
        ++ready;
        const double left = priority(*waiting.pieces.front().item.client);
        // With 3.0 left for two clients and `since` at 4 and 7, the one at 4 goes first.
        if (best == nullptr || left > bestLeft || (left == bestLeft && waiting.since < best->since)) {
          best = &waiting;
          bestLeft = left;
        }
      }
      if (best != nullptr) {
        best->isInTurn = true;
        // One wake-up stands for any number of arrivals: the next thread is woken by this one.
        if (ready > 1) arrived_.Notify();
        return best->pieces.front().item.client;
      }
    }
    if (!arrived_.WaitUntil(deadline)) return nullptr;
  }
}

std::optional<RevdDataBuffer> UnpackShare::Next(const NetPlayer& client, bool isFirst, IsCostly isCostly) {
  std::unique_lock lock(mutex_);
  const auto found = waiting_.find(&client);
  if (found == waiting_.end()) return std::nullopt;
  Waiting& waiting = found->second;
  if (waiting.pieces.empty()) {
    waiting_.erase(found);
    return std::nullopt;
  }
  // The first piece passes even when costly; otherwise a client with such a piece in front would
  // never advance.
  if (!isFirst && isCostly(waiting.pieces.front().item)) {
    waiting.isInTurn = false;
    waiting.since = ++arrivals_;
    lock.unlock();
    arrived_.Notify();
    return std::nullopt;
  }
  Piece piece = std::move(waiting.pieces.front());
  waiting.pieces.pop_front();
  waiting.weight -= piece.weight;
  return std::move(piece.item);
}

void UnpackShare::Clear() {
  // Declared before the lock, so the dropped pieces are destroyed after the mutex is released.
  decltype(waiting_) dropped;
  const std::lock_guard lock(mutex_);
  waiting_.swap(dropped);
}

}  // namespace Net::Server
