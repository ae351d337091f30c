/*
 * Takes clients from login to a room and back. A login claims its name under `namesMutex_`, then
 * either takes over the seat of the name's former client or queues under `mutex_` until enough
 * players wait to open a room. Removing a client frees its name or, while the match has no
 * verdict, ties the name to the room. Ending a room announces the verdict, lets its players log in
 * again and releases the names tied to it.
 */
#include "arena/server/Lobby.h"

#include <fmt/core.h>

#include <algorithm>

namespace Arena {
namespace {

const Rules& Checked(const Rules& rules) {
  // The seats are compared by subtraction because adding two large counts could overflow.
  if (rules.players < 1 || rules.computers < 0 || rules.computers > Rules::kMaxSeats - rules.players) {
    throw ArgumentError(fmt::format("A room needs a player, and seats {} with its computers.", Rules::kMaxSeats));
  }
  if (rules.frames < 2 || rules.frames > Rules::kMaxFrames) {
    throw ArgumentError(fmt::format("A match has 2 to {} frames.", Rules::kMaxFrames));
  }
  return rules;
}

bool IsText(const Boxed& value) { return value.Is<std::string>(); }

/// Names end up on other people's screens and terminals.
bool IsPrintable(const std::string& name) {
  // Taking the byte as unsigned lets those from 0x80 up pass, so UTF-8 names work; as signed chars
  // they would compare below a space.
  const auto isControl = [](unsigned char c) { return c < ' ' || c == 0x7F; };
  return !name.empty() && name.size() <= Lobby::kMaxNameBytes && std::ranges::none_of(name, isControl);
}

std::string Summary(const Verdict& verdict, int players) {
  if (verdict.settlements == 0) return "nobody settled";
  return fmt::format("the settlements {} ({} of {} players)", verdict.agreed ? "agree" : "DIFFER", verdict.settlements,
                     players);
}

}  // namespace

Lobby::Lobby(Server& server, const Rules& rules, Reporter report)
    : server_(server), rules_(Checked(rules)), report_(std::move(report)) {}

void Lobby::Login(Player& client, const Net::Share::RPCModel& call) {
  if (call.pars.size() != 2 || !std::ranges::all_of(call.pars, IsText) || !IsPrintable(call.pars[0].ToString())) {
    return server_.SendRT(client, "Refused",
                          fmt::format("a login is a name of 1 to {} bytes and a secret", kMaxNameBytes));
  }
  // A client already queued or playing is ignored here without an answer; a refusal or the end of
  // its room clears the flag.
  if (client.isEntered.exchange(true)) return;
  const Claim claim = ClaimName(client, call.pars[0].ToString(), call.pars[1].ToString());
  if (claim.isRefused) {
    client.isEntered = false;
    return server_.SendRT(client, "Refused", "another client plays under this name");
  }
  // `ClaimName` has released `namesMutex_` by now, which `Remove` takes as well.
  if (claim.former && !claim.former->IsRemoved()) {
    server_.SendRT(*claim.former, "Offline", "the name has logged in on another connection");
    server_.OfflineHandle(*claim.former);
  }
  // This sends the client its identity, which it must have before the first list.
  server_.LoginHandle(client);
  claim.room ? claim.room->AddPlayer(client) : Enter(client);
}

// In one step, so that of two clients that log in with the same name at once, one follows the other.
Lobby::Claim Lobby::ClaimName(Player& client, const std::string& name, const std::string& secret) {
  const std::lock_guard lock(namesMutex_);
  Claim claim;
  const auto held = holders_.find(name);
  if (held != holders_.end()) {
    claim.former = held->second.player.lock();
    claim.room = held->second.room.lock();
    // The name counts as free, whatever the secret, if its holder is gone, is this same client, or
    // was removed with no match left to return to.
    if (!claim.former || claim.former.get() == &client || (claim.former->IsRemoved() && !claim.room)) {
      claim = {};
    } else if (!held->second.secret.Matches(secret)) {
      return {.isRefused = true};
    }
  }
  // A client that logs in again under another name gives up its old one.
  if (const std::string before = client.name; before != name) Forget(before, client);
  client.name = name;
  // From here `Remove` for the former client no longer matches the entry, so its departure cannot
  // free the name.
  holders_[name] = {SharedFrom(client), Codec::SecretDigest(secret)};
  if (!claim.former) return claim;
  // The client knows itself in the match by this.
  client.playerID = claim.former->playerID.Get();
  // The entry names a room only if the former client was already removed; otherwise its current
  // scene is looked up.
  if (!claim.room) claim.room = server_.Scenes.Find(claim.former->sceneID);
  // Without a seat to take over, the client keeps the identity but queues like a newcomer.
  if (claim.room && !claim.room->Replace(*claim.former, SharedFrom(client))) claim.room = nullptr;
  return claim;
}

void Lobby::Remove(const Player& client) {
  const auto room = server_.Scenes.Find(client.sceneID);
  const std::lock_guard lock(namesMutex_);
  const auto holder = holders_.find(client.name.Get());
  if (holder == holders_.end() || holder->second.player.lock().get() != &client) return;
  if (room && !room->GetVerdict()) {
    holder->second.room = room;
  } else {
    holders_.erase(holder);
  }
}

void Lobby::Forget(const std::string& name, const Player& client) {
  const auto holder = holders_.find(name);
  if (holder != holders_.end() && holder->second.player.lock().get() == &client) holders_.erase(holder);
}

void Lobby::Enter(Player& player) {
  const std::lock_guard lock(mutex_);
  waiting_.push_back(SharedFrom(player));
  std::erase_if(waiting_, [](const auto& waiter) { return waiter->IsRemoved(); });
  // Logins add one waiter at a time under the lock, so the count cannot skip past the target: with
  // two players to a room, the first waits and the second opens it.
  if (std::ssize(waiting_) == rules_.players) OpenRoom(std::exchange(waiting_, {}));
}

void Lobby::OpenRoom(const Room::PlayerList& players) {
  const std::string name = fmt::format("room {}", ++roomsOpened_);
  std::string names;
  for (const auto& player : players) names += (names.empty() ? "" : ", ") + player->name.Get();
  report_(fmt::format("{} begins: {}", name, names));

  // The players go in before the room is listed, because its first tick may come at once.
  const auto room = std::make_shared<Room>(rules_, players);
  room->Name = name;
  room->AddPlayerRange(players);
  server_.CreateScene(name, room);
}

void Lobby::EndFinishedRooms() {
  for (const auto& room : server_.GetScenes()) {
    if (const auto verdict = room->GetVerdict()) EndRoom(*room, *verdict);
  }
}

void Lobby::EndRoom(Room& room, const Verdict& verdict) {
  // The list is copied before the scene is removed, as the steps below still need the players.
  const Room::PlayerList players = room.Players();
  server_.RemoveScene(room.Name, /*addToMainScene=*/false);
  report_(fmt::format("{} ends: {}", room.Name, Summary(verdict, rules_.players)));
  // Cleared before "MatchOver" goes out, or a client that answers it with a new login at once
  // could be ignored.
  for (const auto& player : players) player->isEntered = false;
  server_.Multicast(players, /*reliable=*/true, "MatchOver", verdict.agreed);
  const std::lock_guard lock(namesMutex_);
  std::erase_if(holders_, [&](const auto& holder) { return holder.second.room.lock().get() == &room; });
}

}  // namespace Arena
