#include "net/server/SceneCore.h"

#include <fmt/core.h>

#include <algorithm>

#include "containers/NDebug.h"
#include "net/server/NetPlayer.h"
#include "net/server/ServerSender.h"

namespace Net::Server {

SceneCore::SceneCore(int capacity) : sceneCapacity_(capacity) { link_->scene = this; }

SceneCore::~SceneCore() {
  const std::lock_guard lock(link_->mutex);
  link_->scene = nullptr;
}

int SceneCore::SceneNumber() const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(members_.size());
}

SceneCore::Members SceneCore::GetMembers() const {
  const std::lock_guard lock(mutex_);
  return members_;
}

void SceneCore::SetMembers(Members members) {
  const std::lock_guard lock(mutex_);
  members_.swap(members);
}

std::vector<Share::OperationList> SceneCore::OperationLists(std::size_t first) const {
  const std::lock_guard lock(mutex_);
  return {history_.begin() + static_cast<std::ptrdiff_t>(std::min(first, history_.size())), history_.end()};
}

std::string SceneCore::ToString() const { return fmt::format("{0}:{1}/{2}", Name, SceneNumber(), Count()); }

void SceneCore::Admit(NetPlayer& client) {
  if (client.IsRemoved()) return;
  client.sceneID = Name;
  client.SetScene(this);
  AddMember(client);
  UntypedOnEnter(client);
  client.OnEnter();
  // A removal on another thread may have looked for the player before it was here.
  if (client.IsRemoved()) Remove(client);
}

void SceneCore::Remove(NetPlayer& player) {
  const auto member = TakeMember(player);
  if (!member) return;
  UntypedOnExit(player);
  player.OnExit();
  player.Unlink(*this);
}

void SceneCore::RemoveAll() {
  for (const auto& member : GetMembers()) Remove(*member);
}

void SceneCore::ForgetPlayers() {
  for (const auto& member : GetMembers()) member->Unlink(*this);
  SetMembers({});
}

void SceneCore::AddMember(NetPlayer& player) {
  auto member = player.shared_from_this();
  const std::lock_guard lock(mutex_);
  if (std::ranges::find(members_, member) == members_.end()) members_.push_back(std::move(member));
}

std::shared_ptr<NetPlayer> SceneCore::TakeMember(const NetPlayer& player) {
  const std::lock_guard lock(mutex_);
  const auto found = std::ranges::find(members_, &player, &std::shared_ptr<NetPlayer>::get);
  if (found == members_.end()) return nullptr;
  auto member = std::move(*found);
  members_.erase(found);
  return member;
}

void SceneCore::AddOperation(const Share::Operation& operation) { operations.Add(operation); }

void SceneCore::AddOperations(std::span<const Share::Operation> added) {
  for (const Share::Operation& operation : added) AddOperation(operation);
}

bool SceneCore::HasRoomFor(const NetPlayer& sender, const Share::OperationList& list) const {
  if (operations.Count() + std::ssize(list.Entries()) <= Wire::kMaxQueuedModels) return true;
  NDebug::LogError(fmt::format("Too many operations wait in {}; a list of [{}] is dropped.", Name, sender.UserID));
  return false;
}

void SceneCore::RemoveOperations() { operations.Clear(); }

void SceneCore::Update(ServerSender& handle, std::uint8_t cmd) {
  const Members clients = UntypedClients();
  if (clients.empty()) return;
  ++frame;
  for (const auto& client : clients) {
    if (client) client->OnUpdate();
  }
  const int split = std::max(1, Split.load());
  for (int left = operations.Count(); left > 0; left -= split) OnPacket(handle, cmd, std::min(left, split));
}

void SceneCore::OnPacket(ServerSender& handle, std::uint8_t cmd, int count) {
  const Share::OperationList list(frame, operations.GetRemoveRange(0, count).value_or(std::vector<Share::Operation>()));
  Relay(handle, cmd, list);
  OnRecovery(list.Entries());
}

void SceneCore::Relay(ServerSender& handle, std::uint8_t cmd, const Share::OperationList& list) {
  if (!onSerializeOptHandle) throw NullReferenceError("The scene has no serializer: list it with CreateScene.");
  Bytes bytes = onSerializeOptHandle(list);
  {
    const std::lock_guard lock(mutex_);
    history_.push_back(list);
  }
  // A player whose address has not answered yet gets the list once it does: the match needs every one.
  handle.Multicast(UntypedClients(), SendOperationReliable.load(), cmd, std::move(bytes));
}

}  // namespace Net::Server
