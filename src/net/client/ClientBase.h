#pragma once

#include <deque>
#include <filesystem>
#include <future>

#include "containers/ListSafe.h"
#include "net/client/ClientEvents.h"
#include "net/client/ClientSettings.h"
#include "net/client/DelayQueue.h"
#include "net/client/FrameBuffer.h"
#include "net/client/ISendHandle.h"
#include "net/client/ReplyWaits.h"
#include "net/client/WeakClient.h"
#include "net/client/WorkerThreads.h"
#include "net/wire/Adapters.h"
#include "net/wire/BodyWriter.h"
#include "net/wire/ReliableReceiver.h"
#include "net/wire/ReliableSender.h"
#include "net/wire/RpcTable.h"
#include "net/wire/SerializerHooks.h"
#include "net/wire/VarSyncTable.h"
#include "platform/os/Socket.h"

namespace Net::Client {

/// One connection to a game server, over UDP; the other transports derive from it. Its settings, events, serializers,
/// frame buffer and send operations are in its bases.
///
/// The main thread is the one whose `Os::MainThreadContext` the first `Connect` finds. Without one, whatever is meant
/// for the main thread runs at once on the thread that has it. Any thread and any handler may call `Close` or
/// `Connect`, but a client is destroyed on the main thread, and never by one of its own handlers. The workers call
/// virtual members, so the destructor of every derived class begins with `CloseForGood()`.
class ClientBase : public ClientSettings,
                   public ClientEvents,
                   public FrameBuffer,
                   public Wire::SerializerHooks,
                   public Share::ISendHandle {
 public:
  using ConnectCallback = std::function<void(bool connected)>;
  using DiscoveryCallback = std::function<void(bool found, const std::string& addressOrError)>;
  /// Ready once the result has been posted. Not valid when the call was refused or answered at once.
  using Task = std::shared_future<void>;

  static constexpr int kAnyLocalPort = -1;
  static constexpr int kCloseWaitMs = 1000;

  explicit ClientBase(bool useMainThread = false);
  ~ClientBase() override;
  static void Describe(Reflect::TypeBuilder<ClientBase>& type);

  /// The first client to connect while there is none, until it closes.
  static inline std::atomic<ClientBase*> Instance = nullptr;

  /// Null before the first connect and after a close.
  Guarded<std::shared_ptr<Os::Socket>> Client;
  Guarded<Share::SynchronizationContext> Context;
  std::atomic<bool> Connected = false;
  /// What the server has named this client.
  std::atomic<int> UID = 0;
  Guarded<std::string> Identify;

  [[nodiscard]] WeakClient Weak() const { return weak_; }

  /// The file in which a stream transport keeps the packet in hand, while it is open; never one on a datagram
  /// transport.
  [[nodiscard]] virtual std::optional<std::filesystem::path> StackStream() const { return std::nullopt; }
  /// Moves the packets in hand of a stream transport to `path`, from the next one on, on this connection and the later
  /// ones. Until it is called, the file is named after the user id that the server gives.
  virtual void SetStackStream(std::filesystem::path /*path*/) {}

  // Connecting and closing: ClientConnection.cpp, ClientHandshake.cpp.

  Task Connect(ConnectCallback result = nullptr);
  virtual Task Connect(const std::string& host, int port);
  virtual Task Connect(const std::string& host, int port, ConnectCallback result);
  /// Closes first if the client is open. `result` runs on the main thread.
  virtual Task Connect(const std::string& host, int port, int localPort, ConnectCallback result);
  void Disconnect(bool reuseSocket);
  /// With `await`, pauses for the given time before it stops the workers. The client can connect again afterwards.
  virtual void Close(bool await = true, int millisecondsTimeout = kCloseWaitMs);

  [[nodiscard]] Share::NetworkState NetworkState() const { return state_; }
  /// Also posts `StateChangeEvent`.
  void SetNetworkState(Share::NetworkState state);

  /// Runs `action` on the main thread, unless the client has been destroyed by then.
  void InvokeContext(Action action);

  /// Turns false when the client is destroyed, for those who keep a plain pointer to it.
  [[nodiscard]] std::shared_ptr<const std::atomic<bool>> Alive() const { return alive_; }

  /// Looks for a server on the local network, for up to five seconds.
  Task Broadcast(DiscoveryCallback result);
  Task Broadcast(int port, DiscoveryCallback result);

  // Workers and heartbeat: ClientWorkers.cpp, ClientHeartbeat.cpp.

  /// Does nothing while a thread of that name is at work. `start` has to end when `Os::Sleep` returns false.
  void StartThread(const std::string& threadKey, Action start);
  void StartHeartHandle();
  void AbortedThread(const std::string& threadKey);
  void AbortedThread();
  [[nodiscard]] std::vector<std::string> ThreadKeys() const { return threads_.Keys(); }

  /// Reports the traffic since the last call.
  virtual void OnNetworkFlowHandle();

  void Ping();
  /// Also adds `callback` to `OnPingCallback`, where it stays.
  void Ping(Handler<double> callback);
  /// Whether the machine answers an ICMP echo request within a second.
  [[nodiscard]] static bool PingServer(const std::string& ip);

  // Remote calls and adapters: ClientCalls.cpp.

  /// Registers the target's marked methods and synchronised members. It is held weakly; one that is given by plain
  /// pointer and is not shared has to be removed before it dies.
  void AddRpcHandle(const Boxed& target, bool append = false);
  void BindRpc(const Boxed& target) { AddRpcHandle(target); }
  /// Registers one method, which may have been made at run time.
  void AddRpc(Share::RPCMethod item);
  /// `target` is an object, a method's name or a method.
  void RemoveRpc(const Boxed& target);

  [[nodiscard]] std::vector<Share::RPCMethod> RPCs() const { return rpcs_.All(); }
  [[nodiscard]] Wire::RpcTable& RPCsDic() { return rpcs_; }
  [[nodiscard]] Wire::RpcMasks& RpcMaskDic() { return rpcs_.Masks(); }
  Wire::VarSyncTable varSyncInfos;

  /// The default `OnRPCExecute`: ends the waits for the call, or else runs or queues its methods.
  void AddRpcBuffer(const Share::RPCModel& model);
  /// Queues a call for the next tick.
  void AddRevdBuffer(Share::RevdBuffer rpc);
  /// The main thread's tick: runs the calls that have arrived, then `StateHandle`.
  void FixedUpdate();
  /// Raises the event of the pending state.
  void StateHandle();

  /// The two sweeps of the housekeeping thread: they let go of what belongs to objects that have gone.
  void CheckEventsUpdate();
  void CheckRpcUpdate() { rpcs_.RemoveGone(); }

  void AddAdapter(const std::shared_ptr<Share::IAdapter>& adapter);
  void AddAdapter(Share::AdapterType type, const std::shared_ptr<Share::IAdapter>& adapter);

  // Sending: ClientSending.cpp. A mask is a `std::uint16_t` and nothing else, which tells it from a command.

  using ISendHandle::Send;
  using ISendHandle::SendRT;

  void Send(std::uint8_t cmd, Bytes buffer) override;
  void Send(std::uint8_t cmd, const Boxed& obj) override;
  void Send(std::uint8_t cmd, const std::string& func, Share::Parameters pars) override;
  void Send(std::uint8_t cmd, const std::string& func, const std::string& funcCB, Share::ReplyCallback callback,
            int millisecondsDelay, Action outTimeAct, Share::SynchronizationContext context,
            Share::Parameters pars) override;
  virtual void Send(std::uint16_t methodMask, Share::Parameters pars);
  virtual void Send(std::uint8_t cmd, std::uint16_t methodMask, Share::Parameters pars);

  void SendRT(std::uint8_t cmd, Bytes buffer) override;
  void SendRT(std::uint8_t cmd, const Boxed& obj) override;
  void SendRT(std::uint8_t cmd, const std::string& func, Share::Parameters pars) override;
  void SendRT(std::uint8_t cmd, const std::string& func, const std::string& funcCB, Share::ReplyCallback callback,
              int millisecondsDelay, Action outTimeAct, Share::SynchronizationContext context,
              Share::Parameters pars) override;
  virtual void SendRT(std::uint16_t methodMask, Share::Parameters pars);
  virtual void SendRT(std::uint8_t cmd, std::uint16_t methodMask, Share::Parameters pars);
  virtual void SendRT(Share::RPCModel model, const std::string& funcCB, Share::ReplyCallback callback,
                      int millisecondsDelay, Action outTimeAct, Share::SynchronizationContext context);
  /// The reply's mask has to be bound by a registered method.
  virtual void SendRT(std::uint16_t func, std::uint16_t funcCB, Share::ReplyCallback callback, Share::Parameters pars);
  virtual void SendRT(std::uint16_t func, std::uint16_t funcCB, Share::ReplyCallback callback, int millisecondsDelay,
                      Share::Parameters pars);
  virtual void SendRT(std::uint16_t func, std::uint16_t funcCB, Share::ReplyCallback callback, int millisecondsDelay,
                      Action outTimeAct, Share::Parameters pars);
  virtual void SendRT(std::uint8_t cmd, std::uint16_t func, std::uint16_t funcCB, Share::ReplyCallback callback,
                      int millisecondsDelay, Action outTimeAct, Share::Parameters pars);
  virtual void SendRT(std::uint8_t cmd, std::uint16_t func, std::uint16_t funcCB, Share::ReplyCallback callback,
                      int millisecondsDelay, Action outTimeAct, Share::SynchronizationContext context,
                      Share::Parameters pars);

  template <std::same_as<std::uint16_t> Mask, class... Values>
    requires Share::LooseParameters<Values...>
  void Send(Mask methodMask, Values&&... pars) {
    Send(methodMask, BoxAll(std::forward<Values>(pars)...));
  }
  template <std::same_as<std::uint16_t> Mask, class... Values>
    requires Share::LooseParameters<Values...>
  void SendRT(Mask methodMask, Values&&... pars) {
    SendRT(methodMask, BoxAll(std::forward<Values>(pars)...));
  }

  /// Sends reliably and blocks until the reply has come; after the time-out, a minute by default, the model is empty.
  std::future<Share::RPCModel> Call(const std::string& func, const std::string& callbackFunc, Share::Parameters pars);
  std::future<Share::RPCModel> Call(const std::string& func, const std::string& callbackFunc, int millisecondsDelay,
                                    Share::Parameters pars);
  std::future<Share::RPCModel> Call(std::uint8_t cmd, const std::string& func, const std::string& callbackFunc,
                                    int millisecondsDelay, Share::Parameters pars);

  // The lockstep stream: ClientLockstep.cpp.

  void AddOperation(Share::Operation opt);
  void AddOperations(std::span<const Share::Operation> opts);
  /// Wraps a remote call in an operation.
  void AddOperation(const std::string& func, Share::Parameters pars);
  void AddOperation(std::uint8_t cmd, const std::string& func, Share::Parameters pars);

  /// The main thread's step for a record that the client leaves to the game.
  void OnRevdBufferCallback(const Share::RPCModel& model) { OnRevdBufferHandle(model); }

  /// What the receive thread does with a list, and with a fill answer.
  void InvokeOnOperationSync(Share::OperationList list);
  void InvokeFillFrame(std::vector<Share::OperationList> lists);
  /// The main thread's step for a list.
  void OperationSyncCallback(Share::OperationList list);

  /// One pass of the send thread: operations, then the plain queue, then the reliable one.
  virtual void SendDirect();

 protected:
  /// Counts connects and closes, so that a handshake can tell when it has been overtaken.
  using Attempt = std::uint64_t;
  /// Raises the event of `reason`, ahead of the failure of the handshake `attempt`, if that is still the current one.
  void ReportTurnedAway(Attempt attempt, Share::NetworkState reason);

  /// How the transports' closes differ.
  struct Closing {
    int waitMs = 0;
    bool sendQuitFrame = false;
    bool dropQueues = false;
    const char* logged = "";
  };

  static constexpr auto kHandshakeTimeout = std::chrono::seconds(5);
  static constexpr int kMaxReconnections = 10;
  /// A server may send a megabyte of chunks in one pass.
  static constexpr int kReceiveBufferBytes = 4 << 20;

  /// The length of a packet's head.
  std::size_t frame = Wire::kHeadBytes;
  /// The longest packet that goes as one datagram, which the plain channel must not pass; none on a stream.
  std::optional<std::size_t> datagramLimit = Wire::kMaxDatagramBytes;
  std::atomic<int> localPort = 0;
  Guarded<std::filesystem::path> persistentDataPath;
  /// From `Connect` until `Close`.
  std::atomic<bool> openClient = false;
  /// The state whose event the next tick raises.
  std::atomic<Share::NetworkState> networkState = Share::NetworkState::None;
  /// Heartbeat passes since the server was last heard, and failed attempts since the connection was lost.
  std::atomic<int> heart = 0;
  std::atomic<int> currFrequency = 0;
  /// The retransmission time-out, in milliseconds.
  std::atomic<double> currRto = 50;
  Wire::TrafficCounters traffic;
  Wire::ModelQueue rPCModels;
  Wire::ModelQueue rtRPCModels;
  Share::ListSafe<Share::Operation> operations;

  // ClientConnection.cpp and ClientHandshake.cpp.
  virtual Task ConnectResult(const std::string& host, int port, int localPort, ConnectCallback result);
  virtual void OnConnected(bool result);
  /// Makes `Client`, bound and connected.
  virtual void OpenSocket(const std::string& host, int port, int localPort);
  virtual void CloseSockets();
  /// Forgets what belongs to one connection. The workers have stopped.
  virtual void ResetChannel();
  virtual void BroadcastSend(Os::Socket& client, const Os::EndPoint& ipEndPoint);
  [[nodiscard]] static std::shared_ptr<Os::Socket> ConnectedSocket(Os::SocketKind kind, const std::string& host,
                                                                   int port, int localPort);
  /// Runs `handshake` on a thread of its own. If it returns true the workers start; either way `result` is told.
  Task RunHandshake(std::function<bool(Attempt)> handshake, ConnectCallback result);
  /// Runs `body` on a thread that a close stops.
  Task RunTask(const std::string& name, Action body);
  [[nodiscard]] Attempt CurrentAttempt() const { return attempt_; }
  [[nodiscard]] const Clock& Time() const { return *clock.load(); }
  [[nodiscard]] bool IsCurrent(Attempt attempt) const { return openClient && attempt == attempt_; }
  /// Runs `step` unless the attempt has been overtaken, and keeps a close from coming in between.
  bool IfCurrent(Attempt attempt, FunctionRef<void()> step);
  void ReportHandshake(Attempt attempt, bool connected, ConnectCallback result);
  /// Sets the pending and the current state.
  void EnterState(Share::NetworkState state);
  void LoseConnection(const std::string& logged);
  void CloseWith(const Closing& closing);
  void CloseForGood();

  // ClientWorkers.cpp and ClientHeartbeat.cpp.
  virtual void StartupThread();
  void StartWorkers(const std::string& sendKey);
  /// Repeats `pass` while the client is connected, and hands its errors to `NetworkException`. Without a clock, the
  /// pauses are the machine's.
  void WhileConnected(Duration pause, FunctionRef<void()> pass);
  void WhileConnected(const Clock& clock, Duration pause, FunctionRef<void()> pass);
  void NetworkException(const std::exception& ex);
  void SendDataHandle();
  virtual void ReceiveHandle();
  void NetworkFlowHandle();
  void CheckRpcHandle();
  virtual void VarSyncHandler();
  void UpdateHandle();
  virtual void HeartHandle();
  virtual void HeartPass();
  virtual void Reconnection(int maxFrequency);
  virtual void OnSwitchPortInternal(const std::string& host, std::uint16_t port);

  // ClientCalls.cpp.
  virtual void OnInvokeRpc(const Share::RevdBuffer& rpc);
  virtual Bytes OnSerializeRpcInternal(const Share::RPCModel& model);
  virtual Share::FuncData OnDeserializeRpcInternal(ByteView buffer);
  void AddRpcInternal(const Boxed& target, bool append);
  void RemoveRpcInternal(const Boxed& target);
  void InstallDefaultHooks();

  // ClientLockstep.cpp.
  virtual void SendOperations();
  virtual void OnOptPacket(int count);
  virtual Bytes OnSerializeOptInternal(const Share::OperationList& list);
  virtual Share::OperationList OnDeserializeOptInternal(ByteView buffer);

  // From the queues to the socket: ClientFraming.cpp.
  virtual void SendDataHandle(Wire::ModelQueue& models, bool reliable);
  virtual void SendRTDataHandle();
  virtual void WriteDataHead(Bytes& stream);
  virtual void WriteDataBody(Bytes& stream, Wire::ModelQueue& models, int count, bool reliable);
  virtual Bytes SendData(Bytes stream);
  virtual void SendByteData(ByteView buffer, bool reliable);
  virtual void SendDatagram(Os::Socket& socket, ByteView packet);
  /// `WriteDataBody` for a packet that is sent whenever it reaches `limits`.
  void WritePackets(Bytes& stream, Wire::ModelQueue& models, int count, bool reliable,
                    const Wire::PacketLimits& limits);
  void InvokeSendRTProgress(int currValue, int dataCount);
  /// Raises `ObjectDisposedError` when there is none.
  [[nodiscard]] static std::shared_ptr<Os::Socket> Present(std::shared_ptr<Os::Socket> socket);

  // From the socket to the handlers: ClientDispatch.cpp.
  /// Each pass waits up to a millisecond, then resolves all that has arrived.
  void ReceiveLoop(const Guarded<std::shared_ptr<Os::Socket>>& source);
  /// Resolves one datagram or read; false when none is waiting. The end of a stream raises `Os::SocketError`.
  bool ReceiveUpdate(Os::Socket& socket, std::span<std::uint8_t> buffer);
  [[nodiscard]] virtual std::optional<ByteView> ReceiveFrom(Os::Socket& socket, std::span<std::uint8_t> buffer);
  virtual void ResolveBuffer(ByteView buffer, bool isTcp);
  virtual bool OnCRC(int index, std::uint8_t crcCode);
  void DataHandle(ByteView body);
  virtual void RPCDataHandle(const Share::RPCModel& model);
  void InvokeOnRevdBufferHandle(const Share::RPCModel& model);
  /// Runs what a receiver has gathered, each whatever the last has thrown, then throws the first failure.
  static void RunInOrder(const std::vector<Action>& handlers);
  void InvokeRevdRTProgress(int currValue, int dataCount);
  /// A fresh name for a spill file in `folder`.
  [[nodiscard]] static std::filesystem::path SpillPathIn(const std::filesystem::path& folder);
  void SpillInto(const std::filesystem::path& folder);

  [[nodiscard]] Share::SynchronizationContext ReplyContext() override { return Context; }

 private:
  /// A `RevdBuffer` that does not keep its target alive.
  struct QueuedCall {
    WeakBoxed target;
    Share::MethodHandle method;
    Share::Parameters pars;
  };

  /// Waits until no other thread is closing or connecting. Comes back without the lock when the calling thread is
  /// asked to stop meanwhile: what asks it is closing the client, and must not wait for it.
  [[nodiscard]] std::unique_lock<std::recursive_mutex> TakeTurn();
  void Open();
  void AnswerOnExistingSocket(const ConnectCallback& result);
  void CaptureContext();
  void PostStateChange(Share::NetworkState state);
  [[nodiscard]] bool AwaitConnectReply(Attempt attempt);
  [[nodiscard]] bool Admits(Attempt attempt, ByteView reply);
  void HoldingPendingState(FunctionRef<void()> report);
  void SendQuitFrame();
  [[nodiscard]] std::string SearchForServer(int port);
  void DropQueued();
  void RunLater(Duration delay, Action action);
  [[nodiscard]] Action WhileAlive(Action action) const;

  void StopSendWorker();
  void StopConnectionWorkers();
  void OnReconnectResult(bool connected, int maxFrequency);
  void OnPingReply(ByteView echo);
  void OnSwitchOrder(const Share::Parameters& pars);

  void ForgetUnshared(const Boxed& target);
  void QueueCall(QueuedCall call);
  [[nodiscard]] std::optional<QueuedCall> TakeQueuedCall();
  void RunQueuedCall(QueuedCall call);
  [[nodiscard]] bool HasRoom(const Wire::ModelQueue& queue) const;
  /// Whether a plain raw record fits the datagram that the framing makes of it.
  [[nodiscard]] bool FitsOneDatagram(std::uint8_t cmd, ByteView payload) const;
  /// Logs `refusal` in place of queuing, unless it is null.
  void QueueRaw(Wire::ModelQueue& queue, std::uint8_t cmd, Bytes buffer, const char* refusal);
  void AwaitReply(const std::string& funcCB, Share::ReplyCallback callback, int millisecondsDelay, Action outTimeAct,
                  Share::SynchronizationContext context);

  void ReceiveChunk(ByteView payload);
  void TakeIdentity(ByteView payload);
  void ReceiveVariables(ByteView payload);

  std::atomic<Share::NetworkState> state_ = Share::NetworkState::None;
  std::atomic<Attempt> attempt_ = 0;
  std::recursive_mutex turnMutex_;  // Lets each close, connect and reconnection begin only when the last is whole.
  std::recursive_mutex openMutex_;  // Orders opening and closing against a handshake's last step.
  std::mutex pendingStateMutex_;
  int reportsUnderWay_ = 0;  // While a handshake's result is worked out, the pending state is not final.
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
  WeakClient weak_{*this};

  std::recursive_mutex senderMutex_;
  Wire::ReliableSender sender_;
  std::recursive_mutex receiverMutex_;
  Wire::ReliableReceiver receiver_;

  Wire::RpcTable rpcs_;
  std::mutex revdMutex_;
  std::deque<QueuedCall> revdBuffers_;
  ReplyWaits rpcTasks_{clock};

  // Last, so that their threads end before anything that they use.
  DelayQueue delays_{clock};
  WorkerThreads threads_;
};

/// Makes the clients' types known by name, and so to scripts.
void RegisterClientTypes();

}  // namespace Net::Client
