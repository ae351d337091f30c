/*
 * Turns what the clients of one match send into numbered lists of operations. Receive judges each
 * operation by the current stage: an input goes to the backlog of a body, news of loading and the
 * settlement go to the sender's seat, and the rest is dropped. NextList then takes one input per
 * body, or issues the command that opens the next stage; stages only move forward. Nothing here
 * locks, so callers have to take turns.
 */
#include "arena/server/Referee.h"

#include <fmt/core.h>

#include <algorithm>

#include "net/protocol/NetCmd.h"
#include "platform/codec/Protobuf.h"

namespace Arena {
namespace {

using Net::Component::Command;
using TolkServer::Models::RoomPlayerInfo;
using TolkServer::Models::RoomPlayerInfos;

constexpr std::uint8_t kInput = 0;

/// A stick gives up to 1, and two keys together the square root of 2.
constexpr float kMaxDirectionLength = 2;

/// False for NaN too.
bool IsPlausible(const Net::Vector2& direction) {
  return direction.x * direction.x + direction.y * direction.y <= kMaxDirectionLength * kMaxDirectionLength;
}

void AddToRoom(RoomPlayerInfos& room, std::uint8_t id, const Entrant& entrant) {
  // The camps alternate; skin 0 is red and skin 1 blue.
  const auto skin = static_cast<std::int32_t>(room._RoomPlayerInfos.size() % 2);
  room._RoomPlayerInfos.push_back(std::make_shared<RoomPlayerInfo>(RoomPlayerInfo{
      .PlayerName = entrant.name, .Identify = entrant.identity, .IsReady = true, .PID = id, .SkinID = skin}));
}

}  // namespace

Referee::Referee(const Rules& rules, const std::vector<Entrant>& entrants) : rules_(rules), seats_(entrants.size()) {
  room_.TotalBattleFrames = static_cast<std::uint16_t>(rules.frames);
  for (std::size_t seat = 0; seat < entrants.size(); ++seat) {
    bodies_.push_back({.id = static_cast<std::uint8_t>(seat), .driver = seat});
    AddToRoom(room_, bodies_.back().id, entrants[seat]);
  }
  // Computers follow the entrants, so the camps go on alternating: after two entrants, Bot 1 has
  // id 200 and skin 0, and Bot 2 has id 201 and skin 1.
  for (int number = 0; number < rules.computers; ++number) {
    const std::string name = fmt::format("Bot {}", number + 1);
    bodies_.push_back({.id = static_cast<std::uint8_t>(kFirstComputerId + number), .driver = 0});
    AddToRoom(room_, bodies_.back().id, {.name = name, .identity = name});
  }
}

void Referee::Receive(std::size_t seat, const Operation& operation) {
  Seat& sender = seats_.at(seat);
  if (operation.Cmd == kInput && stage_ == Stage::Playing) {
    QueueInput(seat, operation);
  } else if (operation.Cmd == Command::InitComplete && stage_ == Stage::Loading) {
    sender.hasLoaded = true;
  } else if (operation.Cmd == Command::Settlement && stage_ == Stage::Settling && !sender.settlement) {
    // Only the first settlement counts. One without a buffer leaves the field empty, so the seat
    // is still awaited.
    sender.settlement = operation.buffer;
  }
}

void Referee::QueueInput(std::size_t seat, Operation input) {
  input.SetPID(static_cast<std::uint8_t>(seat));
  input.buffer.reset();
  // Looked up by the PID that SetPID leaves. An unknown id, or a body with another driver, drops
  // the input.
  const auto body = std::ranges::find(bodies_, input.PID, &Body::id);
  if (body == bodies_.end() || body->driver != seat) return;
  if (!IsPlausible(input.MovingDir) || !IsPlausible(input.PlayDir)) return;
  if (body->backlog.size() == kMaxBacklog) body->backlog.pop_front();
  body->backlog.push_back(std::move(input));
}

Net::Share::OperationList Referee::NextList() {
  // NextOperations reads frame_ as the number of the list in the making, so the increment has to
  // wait until the list is built.
  Net::Share::OperationList list(static_cast<std::uint16_t>(frame_), NextOperations());
  ++frame_;
  return list;
}

std::vector<Referee::Operation> Referee::NextOperations() {
  if (stage_ == Stage::Inviting)
    return Enter(Stage::Loading, Operation(Command::StartInit, Codec::Protobuf::Encode(room_)));
  // This comes before the check on loading, so the end falls on its list whatever the clients do.
  // By the default rules loading is over by list 900, and list 2700 orders the settlement.
  if (frame_ == rules_.frames) return Enter(Stage::Settling, Operation(Command::Settlement));
  if (stage_ == Stage::Loading && IsLoadingOver()) return Enter(Stage::Playing, Operation(Command::StartBattle));
  return stage_ == Stage::Playing ? TakeInputs() : std::vector<Operation>();
}

std::vector<Referee::Operation> Referee::Enter(Stage stage, Operation command) {
  stage_ = stage;
  return {std::move(command)};
}

std::vector<Referee::Operation> Referee::TakeInputs() {
  std::vector<Operation> inputs;
  inputs.reserve(bodies_.size());
  for (Body& body : bodies_) {
    if (body.backlog.empty()) continue;
    inputs.push_back(std::move(body.backlog.front()));
    body.backlog.pop_front();
  }
  return inputs;
}

// The match's clock runs from list 0, so a slow client gets no more than half of it. It catches up once it has loaded.
bool Referee::IsLoadingOver() const {
  return frame_ >= std::min(rules_.patienceFrames, rules_.frames / 2) ||
         std::ranges::all_of(seats_, [](const Seat& seat) { return seat.hasLoaded || seat.hasLeft; });
}

std::optional<Verdict> Referee::GetVerdict() const {
  const bool isAwaited =
      std::ranges::any_of(seats_, [](const Seat& seat) { return !seat.settlement && !seat.hasLeft; });
  // frame_ is already one past the latest list. By the default rules it is 2701 once the
  // settlement is ordered, and the wait ends at 3601, after 900 more lists.
  const bool isOverdue = frame_ > rules_.frames + rules_.patienceFrames;
  if (isAwaited && !isOverdue) return std::nullopt;

  std::vector<Bytes> settlements;
  for (const Seat& seat : seats_) {
    if (seat.settlement) settlements.push_back(*seat.settlement);
  }
  // Equal neighbours throughout mean that all are equal; a single settlement agrees with itself.
  const bool differ = std::ranges::adjacent_find(settlements, std::not_equal_to()) != settlements.end();
  return Verdict{.settlements = static_cast<int>(settlements.size()), .agreed = !settlements.empty() && !differ};
}

}  // namespace Arena
