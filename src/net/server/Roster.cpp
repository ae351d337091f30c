#include "net/server/Roster.h"

#include "net/server/NetPlayer.h"

namespace Net::Server {

bool Roster::Admit(NetPlayer& player, const Os::EndPoint& key) {
  const std::lock_guard lock(mutex_);
  player.listedPoint_ = key;
  if (!isOpen_ || player.IsRemoved() || !allClients.TryAdd(key, player.shared_from_this())) return false;
  if (player.standing_ == Standing::New) Move(player, Standing::Waiting);
  return true;
}

bool Roster::LogIn(NetPlayer& player) {
  const std::lock_guard lock(mutex_);
  if (!isOpen_ || player.IsRemoved() || player.standing_ == Standing::Online) return false;
  Move(player, Standing::Online);
  player.isQuiet_ = false;
  player.Login = true;
  player.listedId_ = player.playerID;
  players.TryAdd(player.listedId_, player.shared_from_this());
  uidClients.TryAdd(player.UserID, player.shared_from_this());
  return true;
}

bool Roster::LogOut(NetPlayer& player) {
  const std::lock_guard lock(mutex_);
  if (player.standing_ != Standing::Online) return false;
  Move(player, Standing::Waiting);
  player.Login = false;
  Unlist(player);
  return true;
}

bool Roster::Remove(NetPlayer& player) {
  const std::lock_guard lock(mutex_);
  if (player.standing_ == Standing::Removed) return false;
  Move(player, Standing::Removed);
  Unlist(player);
  allClients.TryRemove(player.listedPoint_, &player);
  return true;
}

int Roster::WaitingAt(const Os::IpAddress& address) {
  const std::lock_guard lock(mutex_);
  const auto found = waitingAt_.find(address.value);
  return found != waitingAt_.end() ? found->second.waiting : 0;
}

std::shared_ptr<NetPlayer> Roster::OldestQuietAt(const Os::IpAddress& address) {
  const std::lock_guard lock(mutex_);
  const auto found = waitingAt_.find(address.value);
  if (found == waitingAt_.end()) return nullptr;
  auto& quiet = found->second.quiet;
  while (!quiet.empty()) {
    // The game may have changed a user id since the admission.
    auto player = quiet.begin()->second.lock();
    if (player && player->standing_ == Standing::Waiting && player->isQuiet_) return player;
    quiet.erase(quiet.begin());
  }
  return nullptr;
}

void Roster::Spoke(NetPlayer& player) {
  const std::lock_guard lock(mutex_);
  player.isQuiet_ = false;
  if (player.standing_ == Standing::Waiting) Unquiet(player);
}

std::vector<std::shared_ptr<NetPlayer>> Roster::Close() {
  const std::lock_guard lock(mutex_);
  isOpen_ = false;
  auto everyone = allClients.Values();
  for (const auto& player : everyone) Move(*player, Standing::Removed);
  allClients.Clear();
  waitingAt_.clear();
  players.Clear();
  uidClients.Clear();
  return everyone;
}

void Roster::Open() {
  const std::lock_guard lock(mutex_);
  isOpen_ = true;
}

void Roster::Move(NetPlayer& player, Standing standing) {
  const Standing before = player.standing_.exchange(standing);
  player.held_.MoveTo(standing == Standing::Online ? Pool::Players : Pool::Strangers);
  onlineCount_ += (standing == Standing::Online) - (before == Standing::Online);
  const int waiting = (standing == Standing::Waiting) - (before == Standing::Waiting);
  waitingCount_ += waiting;
  if (waiting == 0) return;
  const auto [at, isNew] = waitingAt_.try_emplace(player.listedPoint_.address.value);
  Address& address = at->second;
  if (waiting > 0 && player.isQuiet_) address.quiet.emplace(player.UserID, player.weak_from_this());
  if (waiting < 0) address.quiet.erase(player.UserID);
  if ((address.waiting += waiting) <= 0) waitingAt_.erase(at);
}

void Roster::Unquiet(NetPlayer& player) {
  const auto at = waitingAt_.find(player.listedPoint_.address.value);
  if (at != waitingAt_.end()) at->second.quiet.erase(player.UserID);
}

void Roster::Unlist(NetPlayer& player) {
  // The game may have renamed the player since the login, and another player may hold either name.
  players.TryRemove(player.listedId_, &player);
  players.TryRemove(player.playerID, &player);
  uidClients.TryRemove(player.UserID, &player);
}

}  // namespace Net::Server
