#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "containers/NDebug.h"
#include "net/server/DiscoveryAnswer.h"
#include "net/server/NetPlayer.h"
#include "net/server/ParallelPass.h"
#include "net/server/SceneDirectory.h"
#include "net/server/SendSchedule.h"
#include "net/server/ServerCalls.h"
#include "net/server/ServerHooks.h"
#include "net/server/ServerSender.h"
#include "net/server/ServerSettings.h"
#include "net/server/ThreadTable.h"
#include "net/server/UnpackShare.h"
#include "net/wire/Models.h"
#include "net/wire/TrafficCounters.h"

namespace Net::Server {

/// All of a server that does not depend on the classes of its players and scenes. By itself it speaks UDP; the other
/// transports override the steps in which they differ. A game derives from `ServerBase`.
///
/// One receiving thread admits datagrams and queues each for its player's receive worker, on which the player's records
/// and their hooks run in order. What is sent waits on the player for the send thread, whose packets the player's send
/// worker writes.
class ServerCore : public ServerSettings,
                   public Wire::TrafficCounters,
                   public ServerSender,
                   public ServerCalls,
                   protected ServerHooks,
                   private PlayerHost {
 public:
  /// The port that is bound: after `Start(0)`, the one that the system chose.
  std::atomic<std::uint16_t> Port = 0;
  std::atomic<bool> IsRunServer = false;

  /// Null unless the server is running.
  Guarded<std::shared_ptr<Os::Socket>> Server;

  /// The next user id.
  std::atomic<int> UserIDNumber = 10000;

  /// Given every line of the framework's log while the server runs, on the thread that wrote it. Set before `Start`.
  NDebug::Handler Log;

  ServerCore();
  virtual ~ServerCore() = default;

  /// Throws when the server is running or the port cannot be bound; after the latter it is as it was before.
  virtual void Start(std::uint16_t port);
  void Run(std::uint16_t port) { Start(port); }

  /// Drops every player without running a hook; scenes and settings stay. When it returns no hook is running, unless it
  /// was called from one: the threads then end as their hooks return.
  virtual void Close();

  [[nodiscard]] int OnlinePlayers() const { return roster_.OnlineCount(); }
  [[nodiscard]] int UnClientNumber() const { return roster_.WaitingCount(); }
  /// What the players that have logged in hold together, as `MaxPendingBytesInAll` counts it, and what the clients that
  /// have not hold, as `MaxPendingBytesBeforeLoginInAll` counts it.
  [[nodiscard]] std::int64_t PendingBytesInAll() const { return heldBytes_->Total(Pool::Players); }
  [[nodiscard]] std::int64_t PendingBytesBeforeLogin() const { return heldBytes_->Total(Pool::Strangers); }
  [[nodiscard]] std::vector<std::string> ThreadNames() const { return threads.Keys(); }
  [[nodiscard]] virtual bool IsOnline(const std::string& playerID) const;

  /// Logs a client in from the game's own code.
  void LoginHandle(NetPlayer& client);

  /// Sends what is queued and logs the player out; it stays connected.
  virtual void SignOut(NetPlayer& client);

  /// Sends what is queued and removes the player.
  virtual void OfflineHandle(NetPlayer& client);

  /// From any thread; only the first call for a player does anything.
  virtual void RemoveClient(NetPlayer& client);
  void DeletePlayer(NetPlayer& player) { RemoveClient(player); }
  void RemovePlayer(NetPlayer& player) { RemoveClient(player); }

  void Ping(NetPlayer& client);
  void SetHeartTime(std::uint8_t timeoutLimit, int interval);

  /// One player's share of a send pass.
  virtual void SendDirect(NetPlayer& client);

  void InvokeRevdRTProgress(NetPlayer& client, int currValue, int dataCount);
  void InvokeSendRTProgress(NetPlayer& client, int currValue, int dataCount);

 protected:
  using PlayerPtr = std::shared_ptr<NetPlayer>;

  /// The length of a packet's head.
  std::uint8_t frame = Wire::kHeadBytes;

  /// Datagrams that were turned away since the last admission.
  std::atomic<int> exceededNumber = 0;
  std::atomic<int> blockConnection = 0;

  ThreadTable threads;

  // Starting and closing: ServerLifecycle.cpp.

  /// Sets `Server` to a bound socket, and `Port`.
  virtual void OpenSockets(std::uint16_t port);
  virtual void StartReceiving() { UdpStartReceive(); }
  virtual void CloseSockets();

  /// For a destructor, after which no thread may call a hook.
  void CloseIfRunning();

  /// What a thread's loop tests.
  [[nodiscard]] bool IsRunning() const { return IsRunServer && !Os::StopRequested(); }

  /// The body of the scene thread: `UpdateScenes` after every `SyncSceneTime`. Override it for another pace.
  virtual void SceneUpdateHandle();

  /// Ticks every named scene once; in parallel when there is enough to do. For one thread at a time.
  void UpdateScenes();
  virtual void DataTrafficThread();
  virtual void VarSyncHandler();

  // Receiving and admission: ServerAdmission.cpp.

  [[nodiscard]] static std::shared_ptr<Os::Socket> OpenDatagramSocket(Os::SocketKind kind, const Os::EndPoint& local);
  void UdpStartReceive();

  /// Hands every datagram of `Server` to `OnIOCompleted` for as long as the server runs.
  void ReceiveDatagrams();
  virtual void OnIOCompleted(const Os::Datagram& datagram);
  virtual void ReceiveProcessed(const Os::EndPoint& remotePoint, ByteView buffer, bool tcp_udp);

  /// An end point on the list is admitted beyond the limits, and given to `InitServer`.
  [[nodiscard]] virtual bool IsWhiteList(const Os::EndPoint& /*remotePoint*/) { return false; }

  /// True when a limit is reached; the end point has then been told.
  bool TurnAway(const Os::EndPoint& remotePoint);
  /// Whether the address of `remotePoint` has `MaxWaitingPerAddress` clients waiting to log in while the line is more
  /// than half full; that is logged. With `mayMakeRoom` its oldest place that has sent nothing but connect frames is
  /// given up first, if it has one, and the address is not crowded.
  bool IsCrowded(const Os::EndPoint& remotePoint, bool mayMakeRoom = false);
  bool MakeRoomAt(const Os::IpAddress& address, int waiting);
  virtual void OnExceededNumber(const Os::EndPoint& remotePoint);
  virtual void OnBlockConnection(const Os::EndPoint& remotePoint);

  /// Sends a datagram at once, past the queues.
  virtual void SendUnqueued(const Os::EndPoint& remotePoint, ByteView datagram);

  /// What the transport puts in front of every packet that it sends to an address: an IP and a UDP header on a raw
  /// socket, else nothing.
  [[nodiscard]] virtual std::int64_t OuterHeadBytes() const { return 0; }

  /// A player with its id, its deadline and its workers, which no other thread knows of yet. It may give way to a
  /// newcomer of its address while it has sent nothing but connect frames, of which `first` is to be the first.
  [[nodiscard]] PlayerPtr NewClient(ByteView first = {});

  /// Announces and lists `player`. Null when the connection hook removed it or threw.
  PlayerPtr InitClient(const Os::EndPoint& remotePoint, PlayerPtr player);

  /// Whether the player's receive worker is so far behind that it should be given nothing more.
  [[nodiscard]] static bool IsBacklogged(const NetPlayer& client);
  /// True when a datagram of the player is to be dropped, as the network would, since its worker is backlogged. Drops
  /// are counted, and logged at the first and at each doubling.
  [[nodiscard]] bool DropsForBacklog(const NetPlayer& client);
  void QueueReceived(PlayerPtr client, ByteView bytes, bool tcp_udp);
  /// Whether a datagram should be dropped, as the network may drop it, since its client has more than its share
  /// waiting for the unpacking threads already.
  [[nodiscard]] bool IsOverUnpackShare(NetPlayer& client, ByteView bytes, bool tcp_udp) const;
  /// What reading `bytes` may unpack, as far as can be told before it is read: the larger of what the gzipped body of a
  /// datagram says that it holds and what it may unpack, or what a stream read that has one may unpack at most. Nothing
  /// for a datagram that says that it unpacks beyond what it may, which is dropped unopened, nor for one that says no
  /// more than a chunk's worth, which may unpack no more than that.
  [[nodiscard]] std::size_t UnpackWeightOf(NetPlayer& client, ByteView bytes, bool tcp_udp) const;
  /// What the gzipped body of a datagram says that it unpacks to; empty for a plain one.
  [[nodiscard]] std::optional<std::size_t> DeclaredUnpackBytes(ByteView datagram) const;
  /// Whether reading `item` unpacks a gzipped body, which an unpacking thread does: a datagram's own, or one of a
  /// stream packet that the read holds or completes. On the thread that reads the client.
  [[nodiscard]] bool IsUnpacking(NetPlayer& client, const RevdDataBuffer& item) const;
  [[nodiscard]] bool IsConnectFrame(ByteView datagram) const;

  // Reading what was received: ServerDispatch.cpp.

  virtual void RevdDataHandle(ReceiveQueue& queue);
  /// The body of an unpacking thread: takes the clients in turn that have gzipped bodies waiting.
  void UnpackHandle();
  /// Reads one queued piece of its client, and keeps its segment in `handled` for the pool.
  void ReadQueued(RevdDataBuffer& item, std::vector<Share::Segment>& handled);

  /// In turn: one received piece, the body of a packet, and one record.
  /// Reads one queued datagram or stream read within the budget that it earns, and removes a client that goes on
  /// sending what costs more.
  void ReadReceived(NetPlayer& client, const RevdDataBuffer& item);
  [[nodiscard]] Wire::BodyBudget BudgetOf(NetPlayer& client, bool tcp_udp) const;
  /// The same for `item`: a datagram whose gzipped body says that it unpacks to no more than a chunk's worth may unpack
  /// only that much.
  [[nodiscard]] Wire::BodyBudget BudgetOf(NetPlayer& client, const RevdDataBuffer& item) const;
  /// What one datagram of the client may unpack: the largest body that a client puts in one, and no more than may
  /// come before a login.
  [[nodiscard]] std::size_t UnpackLimitOf(const NetPlayer& client) const;
  /// What one stream read of the client may unpack: a body as large as any, for a player.
  [[nodiscard]] std::size_t StreamUnpackLimitOf(const NetPlayer& client) const;
  /// Who goes first to the unpacking threads: what the client has left of its allowance, for a stranger less its
  /// burst, so that those that have logged in and have some left come before any stranger.
  [[nodiscard]] double UnpackPriorityOf(NetPlayer& client) const;
  /// Counts a read that no client within the protocol's limits sends, and removes its sender beyond the limit.
  void CountCostlyRead(NetPlayer& client);
  /// What any datagram or read may unpack without drawing on its sender's allowance: as much as a reliable chunk holds.
  [[nodiscard]] std::size_t FreeUnpackedBytes() const;
  [[nodiscard]] UnpackAllowance::Rate UnpackRate() const;
  virtual void DataHandle(NetPlayer& client, ByteView received, bool tcp_udp);
  virtual void DataHandle(NetPlayer& client, ByteView body);
  virtual void DataHandle(NetPlayer& client, const Share::RPCModel& model);
  [[nodiscard]] virtual bool OnCRC(int index, std::uint8_t crcCode);

  /// Answers the connect and discovery frames, from anyone.
  virtual bool IsInternalCommand(NetPlayer& client, const Share::RPCModel& model);
  void AnswerDiscovery(const Os::EndPoint& remotePoint) { SendUnqueued(remotePoint, discoveryAnswer_.Get()); }

  /// A record of a player that has logged in.
  virtual void RpcDataHandle(NetPlayer& client, const Share::RPCModel& model);
  virtual void ReliableTransportComplete(NetPlayer& client, ByteView body) { DataHandle(client, body); }

  // Logins, heartbeats and removal: ServerPresence.cpp.

  void LoginInternal(NetPlayer& client);
  void SendIdentity(NetPlayer& client);

  /// Returns once removing the player would no longer lose what its worker has been given.
  virtual void AwaitSent(NetPlayer& /*client*/) {}
  void CheckHeartHandle();
  virtual void HeartHandle();

  /// True when the client's login deadline has passed; it has then been removed.
  bool RemoveIfOverdue(NetPlayer& client);
  /// True when reliable data has waited for the client's acknowledgement as long as a silent client is kept; it has
  /// then been removed.
  bool RemoveIfUnacknowledged(NetPlayer& client);

  /// Asks for a probe of a datagram client's address, unless it is proven: see `AddressProof`.
  void WantProbe(NetPlayer& client);
  /// Sends the probe that the client's address waits for, first in its share of a send pass, if what came from the
  /// address covers it; otherwise the next datagram from there will.
  void SendProbe(NetPlayer& client);

  // Sending: ServerSendLoop.cpp.

  /// The body of the send thread.
  virtual void SendDataHandle();
  virtual void SendDataHandle(NetPlayer& client, Wire::ModelQueue& rPCModels, bool reliable);
  virtual void SendRTDataHandle(NetPlayer& client, Wire::ModelQueue& rtRPCModels);
  virtual void WriteDataHead(NetPlayer& client, Bytes& stream);

  /// Appends up to `count` records to the head in `stream`, sending the packet so far whenever it is full.
  virtual void WriteDataBody(NetPlayer& client, Bytes& stream, Wire::ModelQueue& rPCModels, int count, bool reliable);
  [[nodiscard]] virtual Bytes SendData(Bytes stream);
  virtual void SendByteData(NetPlayer& client, Bytes buffer, bool reliable);

  /// False when the worker's queue is full, which is logged, or gone.
  static bool QueueForWorker(NetPlayer& client, Bytes buffer, bool reliable);
  virtual void ProcessSend(SendQueue& queue);
  virtual void WritePackets(std::span<SendDataBuffer> packets);

  // For `ServerBase`, which puts the classes back on.

  [[nodiscard]] Roster& GetRoster() { return roster_; }
  [[nodiscard]] const Roster& GetRoster() const { return roster_; }
  [[nodiscard]] SceneDirectory& GetDirectory() { return scenes_; }
  [[nodiscard]] const SceneDirectory& GetDirectory() const { return scenes_; }

  static void LogConnection(const NetPlayer& client);

  /// What `client`, which holds `holds` bytes of the kind that it would add to, may add now to the pool that it counts
  /// in: see `MaxPendingBytesInAll`.
  [[nodiscard]] std::int64_t RoomFor(const NetPlayer& client, std::int64_t holds) const;

  /// True, with the reason in the log, when the pool that `client` counts in holds more than its budget and `client`
  /// holds at least its share of it. For a stream, which cannot pass a packet over.
  [[nodiscard]] bool HoldsTooMuchOfAll(const NetPlayer& client) const;
  void RouteOperations(NetPlayer& client, const Share::OperationList& list);

  /// Counts a reliable record for a player that has not answered yet within its cap and its pool, and leaves it out of
  /// a player that can hold no more, which the send thread then removes.
  void QueueModel(NetPlayer& client, bool reliable, Share::RPCModel model) override;

 private:
  [[nodiscard]] int ChunkBytes() const final { return MTU; }
  [[nodiscard]] Bytes SerializeCall(const Share::RPCModel& model) final { return OnSerializeRpc(model); }
  bool AskToLogIn(NetPlayer& client, const Share::RPCModel& model) final { return RaiseUnClientRequest(client, model); }
  void ScheduleSend(NetPlayer& client) final { schedule_.Add(client); }
  void WatchVariables(NetPlayer& client) final;
  [[nodiscard]] std::int64_t ChunkDatagramBytes() const final;
  [[nodiscard]] std::int64_t ProbeDatagramBytes() const final;

  void Prepare();
  void StartThreads();
  void StartWorkerPair(int number);
  void StopThreads();
  void DropPlayers();
  void Unprepare();
  void SyncVariables(NetPlayer& client);

  void HandleBeforeLogin(NetPlayer& client, const Share::RPCModel& model);
  /// Removes the client at once, unless the quit may be another's in its name: then once it has been quiet for
  /// `QuitQuietTime`.
  void Quit(NetPlayer& client);
  [[nodiscard]] Duration QuitQuietTime() const;
  void Relay(NetPlayer& client, const Share::RPCModel& model);
  /// False, with an error in the log, when `receiver` is too far behind for `bytes` more, by its own cap or its pool's.
  [[nodiscard]] bool ReserveRelay(NetPlayer& receiver, std::size_t bytes) const;
  /// False, with the reason in the log, when `client`, which has not answered, can hold no more until it does.
  [[nodiscard]] bool HoldUntilAnswered(NetPlayer& client, const Share::RPCModel& model);
  [[nodiscard]] std::vector<PlayerPtr> ReceiversOf(NetPlayer& sender, std::uint8_t cmd) const;
  void ReceiveChunk(NetPlayer& client, ByteView payload);
  void ReceivePingAnswer(NetPlayer& client, ByteView payload);
  void AnswerPeerRequest(NetPlayer& client, ByteView payload);
  void ReceiveVariables(NetPlayer& client, ByteView payload);

  void PlanNextVisit(NetPlayer& client);
  void WriteDatagrams(Os::Socket& socket, std::span<const Os::Datagram> datagrams);

  Roster roster_;
  const HeldBytesPtr heldBytes_ = std::make_shared<HeldBytes>();
  SceneDirectory scenes_;
  ParallelPass scenePass_;
  SendSchedule schedule_;
  DiscoveryAnswer discoveryAnswer_;

  SharedMap<int, NetPlayer> playersWithVariables_;
  Os::Signal variablesAdded_;

  // One queue of each for every worker pair. They change only while no thread runs.
  std::vector<std::shared_ptr<ReceiveQueue>> revdDataBeProcesseds_;
  std::vector<std::shared_ptr<SendQueue>> sendDataBeProcesseds_;
  UnpackShare unpackShare_;
  std::atomic<std::size_t> threadNum_ = 0;
  std::atomic<std::uint64_t> backlogDrops_ = 0;  // Since the server was made.

  std::recursive_mutex lifecycleMutex_;
  bool isPrepared_ = false;
  NDebug::Handler boundLog_;
  Boxed self_;  // The target of the server's own remote calls; null unless its class is described.
};

}  // namespace Net::Server
