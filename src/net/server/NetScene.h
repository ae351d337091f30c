#pragma once

#include <concepts>

#include "net/server/NetPlayer.h"
#include "net/server/SceneCore.h"
#include "net/server/ServerSender.h"
#include "net/server/SharedMap.h"

namespace Net::Server {

/// A room of players who play one lockstep match together. A game derives from it; `SceneCore` has the tick.
template <std::derived_from<NetPlayer> Player>
class NetScene : public SceneCore {
 public:
  using PlayerList = std::vector<std::shared_ptr<Player>>;

  NetScene() = default;
  explicit NetScene(int number) : SceneCore(number) {}
  NetScene(Player& client, int number) : SceneCore(number) { Admit(client); }

  [[nodiscard]] PlayerList Players() const { return Downcast<Player>(GetMembers()); }
  void SetPlayers(const PlayerList& players) { SetMembers({players.begin(), players.end()}); }

  /// Who is updated and sent to: the players, unless a derived scene says otherwise.
  [[nodiscard]] virtual PlayerList Clients() const { return Players(); }

  virtual void AddPlayer(Player& client) { Admit(client); }

  virtual void AddPlayerRange(const PlayerList& clients) {
    for (const auto& client : clients) AddPlayer(*client);
  }

  virtual void OnEnter(Player& /*client*/) {}
  virtual void OnExit(Player& /*client*/) {}

  /// Runs on the sender's receive worker.
  virtual void OnOperationSync(Player& /*client*/, const Share::OperationList& list) { AddOperations(list.Entries()); }

 private:
  [[nodiscard]] Members UntypedClients() const final {
    PlayerList clients = Clients();
    return {std::make_move_iterator(clients.begin()), std::make_move_iterator(clients.end())};
  }
  void UntypedOnEnter(NetPlayer& client) final { OnEnter(static_cast<Player&>(client)); }
  void UntypedOnExit(NetPlayer& client) final { OnExit(static_cast<Player&>(client)); }
  void UntypedOnOperationSync(NetPlayer& client, const Share::OperationList& list) final {
    if (HasRoomFor(client, list)) OnOperationSync(static_cast<Player&>(client), list);
  }
};

}  // namespace Net::Server
