#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "containers/ListSafe.h"
#include "net/protocol/NetState.h"
#include "net/protocol/Operation.h"
#include "net/server/ActionEvent.h"

namespace Net::Server {

class NetPlayer;
class ServerSender;
class SceneCore;

/// How a player finds its scene without owning it, and learns that it has gone.
struct SceneLink {
  std::mutex mutex;
  SceneCore* scene = nullptr;
};

/// All of `NetScene` that does not depend on the player's class: a room that gathers its players' operations and relays
/// them as numbered lists. Any thread may change who is in it and add operations; one at a time runs its tick.
class SceneCore : public std::enable_shared_from_this<SceneCore> {
 public:
  using Serializer = std::function<Bytes(const Share::OperationList&)>;
  using Members = std::vector<std::shared_ptr<NetPlayer>>;

  static constexpr int kDefaultCapacity = 6;

  /// The server sets both when it lists the scene.
  std::string Name;
  Serializer onSerializeOptHandle;

  /// For the game's own use.
  std::atomic<Share::NetState> state = Share::NetState::Default;

  /// The number of the latest tick that had players. It wraps.
  std::atomic<std::uint16_t> frame = 0;

  std::atomic<bool> SendOperationReliable = true;

  /// The most operations in one list.
  std::atomic<int> Split = 500;

  /// Advanced once a tick, after `Update`.
  Share::ActionEvent Event;

  explicit SceneCore(int capacity = kDefaultCapacity);
  virtual ~SceneCore();

  /// The capacity. `AddPlayer` does not enforce it.
  [[nodiscard]] int Count() const { return sceneCapacity_; }
  void SetCount(int capacity) { sceneCapacity_ = capacity; }

  /// Both are the number of players.
  [[nodiscard]] int SceneNumber() const;
  [[nodiscard]] int CurrNum() const { return SceneNumber(); }
  [[nodiscard]] bool IsFull() const { return SceneNumber() >= Count(); }

  /// In the order in which they entered.
  [[nodiscard]] Members GetMembers() const;

  /// A copy of the lists that have been relayed, in order, from the one at position `first`.
  [[nodiscard]] std::vector<Share::OperationList> OperationLists(std::size_t first = 0) const;

  [[nodiscard]] virtual std::string ToString() const;

  /// Does nothing for a player that is not here.
  void Remove(NetPlayer& player);
  void RemoveAll();

  virtual void AddOperation(const Share::Operation& operation);
  virtual void AddOperations(std::span<const Share::Operation> added);
  void RemoveOperations();

  /// The tick: takes the next frame number and relays what is pending, in lists of at most `Split`.
  virtual void Update(ServerSender& handle, std::uint8_t cmd);

  /// Relays the first `count` pending operations as one list.
  virtual void OnPacket(ServerSender& handle, std::uint8_t cmd, int count);

  /// Given the operations of each list that has been relayed.
  virtual void OnRecovery(std::span<const Share::Operation> /*relayed*/) {}

  /// The server has removed this scene.
  virtual void OnRemove() {}

 protected:
  /// Adds `list` to the history and sends it to every client: the last step of a tick of one's own.
  void Relay(ServerSender& handle, std::uint8_t cmd, const Share::OperationList& list);

  /// What `AddPlayer` does by default. A player that the server has removed does not stay.
  void Admit(NetPlayer& client);

  /// Puts `members` in the place of the present ones without running a hook.
  void SetMembers(Members members);

  /// False, with an error in the log, for a list that would leave more operations waiting than a tick can relay in
  /// time.
  [[nodiscard]] bool HasRoomFor(const NetPlayer& sender, const Share::OperationList& list) const;

  /// Waiting for the next tick.
  Share::ListSafe<Share::Operation> operations;

 private:
  friend class NetPlayer;
  friend class SceneDirectory;
  friend class ServerCore;

  // `NetScene` passes each of these on to its namesake that takes the player's own class.
  [[nodiscard]] virtual Members UntypedClients() const = 0;
  virtual void UntypedOnEnter(NetPlayer& client) = 0;
  virtual void UntypedOnExit(NetPlayer& client) = 0;
  virtual void UntypedOnOperationSync(NetPlayer& client, const Share::OperationList& list) = 0;

  void AddMember(NetPlayer& player);
  [[nodiscard]] std::shared_ptr<NetPlayer> TakeMember(const NetPlayer& player);
  void ForgetPlayers();

  const std::shared_ptr<SceneLink> link_ = std::make_shared<SceneLink>();
  std::atomic<int> sceneCapacity_;
  mutable std::mutex mutex_;
  Members members_;
  std::deque<Share::OperationList> history_;
};

}  // namespace Net::Server
