#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "arena/server/Rules.h"
#include "net/protocol/Models.h"
#include "net/protocol/Operation.h"

namespace Arena {

/// Somebody who is to play: the name that the others see, and the identity by which the client knows itself.
struct Entrant {
  std::string name;
  std::string identity;
};

struct Verdict {
  int settlements = 0;

  /// Whether there are any, and all are the same.
  bool agreed = false;
};

/// Decides what goes into each list of one match. It trusts nothing that a client sends, and knows no socket, clock or
/// thread. A seat is a position among the entrants, and is that player's id.
class Referee {
 public:
  using Operation = Net::Share::Operation;

  /// The computers' ids count from here, and the client in seat 0 drives them all.
  static constexpr std::uint8_t kFirstComputerId = 200;

  /// Inputs that may wait for one player. Each is a frame of lag, so beyond this the oldest gives way.
  static constexpr std::size_t kMaxBacklog = 3;

  Referee(const Rules& rules, const std::vector<Entrant>& entrants);

  /// Who plays, as list 0 will tell it.
  [[nodiscard]] const TolkServer::Models::RoomPlayerInfos& LineUp() const { return room_; }

  void Receive(std::size_t seat, const Operation& operation);

  /// Nobody waits for this seat any more. Its body stays on the pitch.
  void Leave(std::size_t seat) { seats_.at(seat).hasLeft = true; }

  /// The seat's player is back, and is waited for again.
  void Return(std::size_t seat) { seats_.at(seat).hasLeft = false; }

  /// Numbered from 0.
  [[nodiscard]] Net::Share::OperationList NextList();

  /// Empty until the match is over: all who are still here have settled, or patience has run out.
  [[nodiscard]] std::optional<Verdict> GetVerdict() const;

 private:
  enum class Stage { Inviting, Loading, Playing, Settling };

  struct Seat {
    bool hasLoaded = false;
    bool hasLeft = false;
    std::optional<Bytes> settlement;
  };

  struct Body {
    std::uint8_t id;
    std::size_t driver;
    std::deque<Operation> backlog;
  };

  void QueueInput(std::size_t seat, Operation input);
  [[nodiscard]] std::vector<Operation> NextOperations();
  [[nodiscard]] std::vector<Operation> TakeInputs();
  [[nodiscard]] std::vector<Operation> Enter(Stage stage, Operation command);
  [[nodiscard]] bool IsLoadingOver() const;

  Rules rules_;
  TolkServer::Models::RoomPlayerInfos room_;
  std::vector<Seat> seats_;
  std::vector<Body> bodies_;
  Stage stage_ = Stage::Inviting;
  int frame_ = 0;  // Of the next list.
};

}  // namespace Arena
