#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

#include "arena/server/Referee.h"
#include "net/server/NetScene.h"

namespace Arena {

struct Player : Net::Server::NetPlayer {
  /// Waiting for a room, or in one.
  std::atomic<bool> isEntered = false;
  Guarded<std::string> name;
};

/// One match: carries its players' operations to a `Referee`, and the referee's lists to them. For any thread.
class Room final : public Net::Server::NetScene<Player> {
 public:
  /// The most lists in one answer to "FillFrame". A client that lacks more asks again.
  static constexpr std::size_t kMaxFill = 300;

  /// Without arguments, it is what the framework takes for a main scene, and is never ticked.
  explicit Room(const Rules& rules = {}, PlayerList players = {});

  void OnOperationSync(Player& sender, const Net::Share::OperationList& list) override;
  void Update(Net::Server::ServerSender& server, std::uint8_t cmd) override;

  /// Answered right after the next list, so that no client gets more than one answer a frame.
  void RequestFill(const Player& sender, std::uint16_t firstMissing);

  /// Gives the seat of `former`, who may have left, to `successor`, who then gets the lists in its place and is waited
  /// for. False when `former` has none, or the match is over.
  bool Replace(const Player& former, std::shared_ptr<Player> successor);

  [[nodiscard]] std::optional<Verdict> GetVerdict() const;

  /// When the latest list was queued for its players.
  [[nodiscard]] TimePoint LatestListTime() const { return latestListTime_; }

 private:
  /// One past the last seat for a player who has none.
  [[nodiscard]] std::size_t SeatOf(const Player& player) const;
  void ShowLineUp(Net::Server::ServerSender& server);
  [[nodiscard]] Bytes ListsFrom(std::size_t first) const;

  PlayerList seats_;
  const int lineUpFrames_;
  mutable std::mutex mutex_;
  int framesLinedUp_ = 0;
  Referee referee_;
  std::vector<Bytes> sent_;  // Encoded, which takes less than half the memory.
  std::vector<std::optional<std::uint16_t>> fillRequests_;
  std::atomic<TimePoint> latestListTime_ = TimePoint::min();
};

}  // namespace Arena
