#pragma once

#include <atomic>
#include <memory>
#include <queue>
#include <vector>

#include "net/server/PassPace.h"
#include "platform/os/Signal.h"

namespace Net::Server {

class NetPlayer;

/// Tells the send thread which players a pass has to serve: those with something queued, and those with a chunk due
/// for resending. An idle player costs nothing.
class SendSchedule {
 public:
  using Players = std::vector<std::shared_ptr<NetPlayer>>;

  SendSchedule() = default;
  SendSchedule(const SendSchedule&) = delete;
  SendSchedule& operator=(const SendSchedule&) = delete;
  ~SendSchedule() { Clear(); }

  /// Puts the player into the next pass. From any thread.
  void Add(NetPlayer& player);

  /// Puts the player into the first pass after `due`, unless it is to be visited earlier. For the send thread.
  void AddAt(TimePoint due, NetPlayer& player);

  /// Waits for the next pass and gives its players, each once. Passes are at least a millisecond apart.
  void NextPass(const Clock& clock, Players& players);

  /// For when the send thread has ended.
  void Clear();

 private:
  struct Visit {
    TimePoint due;
    std::weak_ptr<NetPlayer> player;

    bool operator<(const Visit& other) const { return due > other.due; }
  };

  [[nodiscard]] TimePoint Deadline(const Clock& clock) const;
  void TakeDueVisits(TimePoint now, Players& players);

  /// Takes what `Add` has gathered, newest first.
  void TakeReady(Players& players);

  /// The players added since the last pass, linked through their `nextReady_`. Each holds itself in `readyHold_` while
  /// it is listed, and is listed at most once, as its `isScheduled_` says.
  std::atomic<NetPlayer*> ready_ = nullptr;
  Os::Signal arrived_;
  PassPace pace_;
  std::priority_queue<Visit> visits_;  // The earliest on top.
};

}  // namespace Net::Server
