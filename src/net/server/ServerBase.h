#pragma once

#include <atomic>

#include "net/server/INetworkSceneHandle.h"
#include "net/server/IServerEventHandle.h"
#include "net/wire/Adapters.h"
#include "serialization/ObjectPool.h"

namespace Net::Server {

/// A server as the rest of a game sees it: its sends, its scenes and its events.
template <class Player, class Scene>
class IServerHandle : public INetworkSceneHandle<Player, Scene>, public IServerEventHandle<Player> {};

/// `ServerBase<Player, Scene>` or `ServerBase<This, Player, Scene>`.
template <class... Classes>
class ServerBase;

/// The UDP game server that a game derives its own from; docs/server.md shows one. It gives `ServerCore` the game's
/// classes of player and scene, and has the hooks to override.
///
/// The hooks run on the server's threads, so a derived server has to be closed before its members are destroyed: call
/// `Close` in its destructor. Its own remote-call methods are collected at `Start` if its type has been registered.
template <class Player, class Scene>
class ServerBase<Player, Scene> : public IServerHandle<Player, Scene> {
 public:
  using PlayerList = std::vector<std::shared_ptr<Player>>;

  /// The first running server of these classes.
  static inline std::atomic<ServerBase*> Instance = nullptr;

  /// Every admitted client by its end point, and those that have logged in by `playerID` and by `UserID`.
  TypedMap<Os::EndPoint, Player, NetPlayer> AllClients{this->GetRoster().allClients};
  TypedMap<std::string, Player, NetPlayer> Players{this->GetRoster().players};
  TypedMap<int, Player, NetPlayer> UIDClients{this->GetRoster().uidClients};

  ServerBase() {
    // Once a class has a type, its objects are recognised through a pointer to their base.
    if constexpr (Reflect::Described<Player>) (void)Reflect::TypeOf<Player>();
  }
  ~ServerBase() override { this->CloseIfRunning(); }

  /// Each throws `KeyNotFoundError`.
  [[nodiscard]] std::shared_ptr<Player> operator[](const Os::EndPoint& remotePoint) const {
    return AllClients[remotePoint];
  }
  [[nodiscard]] std::shared_ptr<Player> operator[](int uid) const { return UIDClients[uid]; }
  [[nodiscard]] std::shared_ptr<Scene> operator[](const std::string& sceneID) const { return this->Scenes[sceneID]; }

  /// The clients that have logged in, and those that have not.
  [[nodiscard]] PlayerList Clients() const { return ClientsWhere(/*login=*/true); }
  [[nodiscard]] PlayerList GetClients() const { return Clients(); }
  [[nodiscard]] PlayerList UnClients() const { return ClientsWhere(/*login=*/false); }

  using ServerCore::IsOnline;
  virtual bool IsOnline(const std::string& playerID, std::shared_ptr<Player>& client) const {
    client = Players.Find(playerID);
    return client != nullptr;
  }

  /// `callback` joins `OnPingCallback`, for good and for every player.
  using ServerCore::Ping;
  void Ping(Player& client, Handler<Player&, double> callback) {
    this->OnPingCallback.Add(std::move(callback));
    Ping(client);
  }

  /// Installs an `ISerializeAdapter` or an `IRPCAdapter<Player>`, before or after `Start`.
  void AddAdapter(const std::shared_ptr<Share::IAdapter>& adapter) {
    const bool serializes = dynamic_cast<Share::ISerializeAdapter*>(adapter.get()) != nullptr;
    if (!serializes && !dynamic_cast<Share::IRPCAdapter<Player>*>(adapter.get())) throw Wire::UnknownAdapterError();
    AddAdapter(serializes ? Share::AdapterType::Serialize : Share::AdapterType::RPC, adapter);
  }

  void AddAdapter(Share::AdapterType type, const std::shared_ptr<Share::IAdapter>& adapter) {
    if (type == Share::AdapterType::Serialize)
      this->InstallSerializer(Wire::AdapterAs<Share::ISerializeAdapter>(adapter));
    if (type == Share::AdapterType::RPC) InstallCalls(Wire::AdapterAs<Share::IRPCAdapter<Player>>(adapter));
  }

 protected:
  virtual void OnStarting() { NDebug::Log("服务器开始运行..."); }
  virtual void OnStartupCompleted() { NDebug::Log("服务器启动成功!"); }
  virtual void OnHasConnect(Player& client) { this->LogConnection(client); }

  /// A client on the white list has been admitted.
  virtual void InitServer(Player& /*player*/) {}

  /// In each heartbeat pass, for a client that is marked `IsServer` and has not logged in.
  virtual void CheckServer(Player& /*player*/) {}

  /// Decides whether a request logs its sender in. The request is not handled any further.
  virtual bool OnUnClientRequest(Player& /*unClient*/, const Share::RPCModel& /*model*/) { return true; }
  virtual void OnAddPlayerToScene(Player& client) { this->GetMainScens()->AddPlayer(client); }
  virtual void OnRemoveClient(Player& client) { NDebug::Log("[" + client.playerID.Get() + "]断开连接...!"); }

  virtual void OnRpcExecute(Player& client, const Share::RPCModel& model) { this->OnRPCExecute(client, model); }

  /// For the game's own use.
  virtual void OnInvokeRpc(Player& /*client*/) {}
  virtual void OnReceiveBuffer(Player& /*client*/, const Share::RPCModel& /*model*/) {}

  /// Offers the list to the player, then to its named scene.
  virtual void OnOperationSync(Player& client, const Share::OperationList& list) {
    this->RouteOperations(client, list);
  }
  virtual void OnRevdRTProgress(Player& /*client*/, const Share::RTProgress& /*progress*/) {}
  virtual void OnSendRTProgress(Player& /*client*/, const Share::RTProgress& /*progress*/) {}

  void ClaimInstance() override {
    ServerBase* none = nullptr;
    Instance.compare_exchange_strong(none, this);
  }

  void ReleaseInstance() override {
    ServerBase* self = this;
    Instance.compare_exchange_strong(self, nullptr);
  }

 private:
  static Player& Typed(NetPlayer& client) { return static_cast<Player&>(client); }

  [[nodiscard]] PlayerList ClientsWhere(bool login) const {
    PlayerList clients = AllClients.Values();
    std::erase_if(clients, [&](const auto& client) { return client->Login != login; });
    return clients;
  }

  void InstallCalls(const std::shared_ptr<Share::IRPCAdapter<Player>>& adapter) {
    this->OnAddRpcHandle = [adapter](const Boxed& target, bool append) { adapter->AddRpcHandle(target, append); };
    this->OnRemoveRpc = [adapter](const Boxed& target) { adapter->RemoveRpc(target); };
    this->OnRPCExecute = [adapter](Player& client, const Share::RPCModel& model) {
      adapter->OnRpcExecute(SharedFrom(client), model);
    };
  }

  template <class... Args>
  void Chain(::Event<Args...>& event, void (ServerBase::*hook)(Args...)) {
    const auto handler = event.Add([this, hook](Args... args) { (this->*hook)(args...); });
    unchain_.Add([&event, handler] { event.Remove(handler); });
  }

  void ChainHooks() final {
    Chain(this->OnStartingHandle, &ServerBase::OnStarting);
    Chain(this->OnStartupCompletedHandle, &ServerBase::OnStartupCompleted);
    Chain(this->OnHasConnectHandle, &ServerBase::OnHasConnect);
    Chain(this->OnRemoveClientHandle, &ServerBase::OnRemoveClient);
    Chain(this->OnOperationSyncHandle, &ServerBase::OnOperationSync);
    Chain(this->OnRevdBufferHandle, &ServerBase::OnReceiveBuffer);
    Chain(this->OnRevdRTProgressHandle, &ServerBase::OnRevdRTProgress);
    Chain(this->OnSendRTProgressHandle, &ServerBase::OnSendRTProgress);
    this->OnRPCExecute.SetIfUnset(
        [this](Player& client, const Share::RPCModel& model) { this->OnRpcExecuteInternal(client, model); });
  }

  void UnchainHooks() final {
    unchain_();
    unchain_.Clear();
  }

  [[nodiscard]] std::shared_ptr<NetPlayer> MakePlayer() final {
    auto pooled = Share::ObjectPool<std::shared_ptr<Player>>::Take();
    return pooled ? pooled : std::make_shared<Player>();
  }

  void RaiseStarting() final { this->OnStartingHandle(); }
  void RaiseStartupCompleted() final { this->OnStartupCompletedHandle(); }
  void RaiseNetworkDataTraffic(Wire::TrafficCounters& counters) final { counters.TakeAll(this->OnNetworkDataTraffic); }
  void RaiseHasConnect(NetPlayer& client) final { this->OnHasConnectHandle(Typed(client)); }
  void RaiseInitServer(NetPlayer& client) final { InitServer(Typed(client)); }
  void RaiseCheckServer(NetPlayer& client) final { CheckServer(Typed(client)); }
  void RaiseAddPlayerToScene(NetPlayer& client) final { OnAddPlayerToScene(Typed(client)); }
  void RaiseAddClient(NetPlayer& client) final { this->OnAddClientHandle(Typed(client)); }
  void RaiseRemoveClient(NetPlayer& client) final { this->OnRemoveClientHandle(Typed(client)); }
  void RaisePing(NetPlayer& client, double delayMs) final { this->OnPingCallback(Typed(client), delayMs); }
  bool RaiseUnClientRequest(NetPlayer& client, const Share::RPCModel& model) final {
    return OnUnClientRequest(Typed(client), model);
  }
  void RaiseRpcExecute(NetPlayer& client, const Share::RPCModel& model) final { OnRpcExecute(Typed(client), model); }
  void RaiseRevdBuffer(NetPlayer& client, const Share::RPCModel& model) final {
    this->OnRevdBufferHandle(Typed(client), model);
  }
  void RaiseOperationSync(NetPlayer& client, const Share::OperationList& list) final {
    this->OnOperationSyncHandle(Typed(client), list);
  }
  void RaiseRevdRTProgress(NetPlayer& client, const Share::RTProgress& progress) final {
    this->OnRevdRTProgressHandle(Typed(client), progress);
  }
  void RaiseSendRTProgress(NetPlayer& client, const Share::RTProgress& progress) final {
    this->OnSendRTProgressHandle(Typed(client), progress);
  }
  void RaiseSendError(NetPlayer& client, ByteView packet, bool reliable) final {
    this->OnSendErrorHandle(Typed(client), packet, reliable);
  }

  ::Event<> unchain_;
};

/// The same with an `Instance` of the derived server's own class. That class needs no registering.
template <class This, class Player, class Scene>
class ServerBase<This, Player, Scene> : public ServerBase<Player, Scene> {
 public:
  static inline std::atomic<This*> Instance = nullptr;

  ServerBase() {
    if constexpr (Reflect::Described<This>) (void)Reflect::TypeOf<This>();
  }
};

}  // namespace Net::Server
