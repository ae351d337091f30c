/*
 * Puts a lock around a referee, so that several threads can share it. Operations and requests for
 * old lists are taken in as they come; Update alone sends, first the line-up if the rules ask for
 * one, then one list a call, and it keeps each encoded list for later requests. A seat's index
 * ties together the player, the referee's seat and the pending request.
 */
#include "arena/server/Room.h"

#include <algorithm>

namespace Arena {
namespace {

std::vector<Entrant> EntrantsOf(const Room::PlayerList& players) {
  std::vector<Entrant> entrants;
  for (const auto& player : players) entrants.push_back({.name = player->name, .identity = player->playerID});
  return entrants;
}

}  // namespace

// Members are initialised in the order of their declaration, so seats_ already holds the players
// when EntrantsOf and fillRequests_ read it.
Room::Room(const Rules& rules, PlayerList players)
    : NetScene(rules.players),
      seats_(std::move(players)),
      lineUpFrames_(rules.lineUpFrames),
      referee_(rules, EntrantsOf(seats_)),
      fillRequests_(seats_.size()) {}

std::size_t Room::SeatOf(const Player& player) const {
  return static_cast<std::size_t>(std::ranges::find(seats_, &player, &std::shared_ptr<Player>::get) - seats_.begin());
}

void Room::OnOperationSync(Player& sender, const Net::Share::OperationList& list) {
  const std::lock_guard lock(mutex_);
  const std::size_t seat = SeatOf(sender);
  // A player who was replaced has no seat any more, so what still arrives from it is dropped.
  if (seat == seats_.size()) return;
  for (const Net::Share::Operation& operation : list.Entries()) referee_.Receive(seat, operation);
}

void Room::RequestFill(const Player& sender, std::uint16_t firstMissing) {
  const std::lock_guard lock(mutex_);
  if (const std::size_t seat = SeatOf(sender); seat < seats_.size()) fillRequests_[seat] = firstMissing;
}

bool Room::Replace(const Player& former, std::shared_ptr<Player> successor) {
  const std::lock_guard lock(mutex_);
  const std::size_t seat = SeatOf(former);
  // The referee is asked directly, since the room's own GetVerdict would lock mutex_ a second
  // time.
  if (seat == seats_.size() || referee_.GetVerdict()) return false;
  seats_[seat] = std::move(successor);
  referee_.Return(seat);
  return true;
}

void Room::Update(Net::Server::ServerSender& server, std::uint8_t cmd) {
  const std::lock_guard lock(mutex_);
  if (framesLinedUp_ < lineUpFrames_) return ShowLineUp(server);
  // The list's number is its index in sent_, which ListsFrom relies on.
  server.Multicast(seats_, /*reliable=*/true, cmd, sent_.emplace_back(onSerializeOptHandle(referee_.NextList())));
  latestListTime_ = Clock::Steady().Now();
  for (std::size_t seat = 0; seat < seats_.size(); ++seat) {
    if (seats_[seat]->IsRemoved()) referee_.Leave(seat);
    if (const auto first = std::exchange(fillRequests_[seat], std::nullopt)) {
      server.SendRT(*seats_[seat], Net::Share::NetCmd::FillFrame, ListsFrom(*first));
    }
  }
}

void Room::ShowLineUp(Net::Server::ServerSender& server) {
  // With lineUpFrames_ at 3, the first call sends the line-up, two more only count, and the fourth
  // Update sends list 0.
  if (framesLinedUp_++ > 0) return;
  server.Multicast(seats_, /*reliable=*/true, "LineUp",
                   std::make_shared<TolkServer::Models::RoomPlayerInfos>(referee_.LineUp()));
}

// An array of encoded lists has the same protobuf form as an array of the lists themselves.
Bytes Room::ListsFrom(std::size_t first) const {
  std::vector<Bytes> lists;
  for (std::size_t frame = first; frame < sent_.size() && lists.size() < kMaxFill; ++frame) {
    lists.push_back(sent_[frame]);
  }
  return Codec::Protobuf::Encode(lists);
}

std::optional<Verdict> Room::GetVerdict() const {
  const std::lock_guard lock(mutex_);
  return referee_.GetVerdict();
}

}  // namespace Arena
