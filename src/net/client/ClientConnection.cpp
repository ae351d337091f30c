/*
 * Opens, loses and closes the connection of a client and publishes each change of state. Connect
 * and CloseWith hold turnMutex_ while they work, so that they do not interleave across threads,
 * and both raise attempt_, by which a late connect result learns that it has been overtaken. A
 * state travels two ways: networkState is emptied by StateHandle once per tick to raise the
 * per-state event, while state_ keeps the last state and StateChangeEvent is posted for each one.
 */
#include <thread>

#include "containers/BackgroundLoop.h"
#include "containers/GlobalConfig.h"
#include "net/client/ClientBase.h"
#include "net/protocol/NetCmd.h"
#include "platform/os/Folders.h"

namespace Net::Client {

using State = Share::NetworkState;

ClientBase::ClientBase(bool useMainThread)
    : FrameBuffer({.requestFill = [this](std::uint16_t from) { SendRT("FillFrame", from); },
                   .runLater = [this](Duration delay, Action action) { RunLater(delay, std::move(action)); }}) {
  UseMainThread = useMainThread;
}

ClientBase::~ClientBase() { CloseForGood(); }

ClientBase::Task ClientBase::Connect(ConnectCallback result) { return Connect(host, port, std::move(result)); }

ClientBase::Task ClientBase::Connect(const std::string& host, int port) { return Connect(host, port, nullptr); }

ClientBase::Task ClientBase::Connect(const std::string& host, int port, ConnectCallback result) {
  return Connect(host, port, kAnyLocalPort, std::move(result));
}

ClientBase::Task ClientBase::Connect(const std::string& host, int port, int localPort, ConnectCallback result) {
  const auto turn = TakeTurn();
  // Without the turn this thread has been asked to stop, so nothing is opened and the caller is
  // told of a failure.
  if (!turn.owns_lock()) {
    if (result) result(false);
    return {};
  }
  NDebug::Log("Connect");
  if (networkState == State::Connection) {
    NDebug::Log("连接服务器中,请稍等...");
    return {};
  }
  // An empty callback becomes one that does nothing, so the paths below can call it without a
  // test.
  if (!result) result = [](bool) {};
  Open();
  if (Client != nullptr) {
    AnswerOnExistingSocket(result);
    return {};
  }
  NDebug::Log("Client == null");
  // The parameters hide the fields of the same names. The overload that takes only a callback
  // passes the fields themselves, and then these assignments change nothing.
  this->host = host;
  this->port = port;
  this->localPort = localPort;
  // The attempt number is captured after Open has raised it. If a close or another connect raises
  // it again before the result arrives, the callback gets false and the state is left alone, so a
  // late success cannot mark a closed client as connected.
  return ConnectResult(host, port, localPort, [this, attempt = CurrentAttempt(), result](bool connected) {
    if (!IsCurrent(attempt)) return result(false);
    OnConnected(connected);
    result(connected);
  });
}

// Polls instead of blocking, so that a thread asked to stop gives up even while the closing thread
// holds the turn. The returned lock may own nothing, and callers must test it. The mutex is
// recursive because Connect, holding the turn, closes an open client through Open.
std::unique_lock<std::recursive_mutex> ClientBase::TakeTurn() {
  using namespace std::chrono_literals;
  std::unique_lock turn(turnMutex_, std::defer_lock);
  while (!turn.try_lock() && !Os::StopRequested()) std::this_thread::sleep_for(100us);
  return turn;
}

void ClientBase::Open() {
  if (openClient) {
    NDebug::Log("openClient");
    Close(/*await=*/true, kCloseWaitMs);
    NDebug::Log("连接服务器中,请稍等...");
  }
  InstallDefaultHooks();
  AddRpcHandle(this, /*append=*/false);
  persistentDataPath = Os::PersistentDataPath();
  SpillInto(persistentDataPath);
  CaptureContext();
  Config::BackgroundLoop::RunAll();

  // The attempt number and openClient change under openMutex_ here and in CloseWith, so whoever
  // holds it does not see one without the other.
  const std::lock_guard lock(openMutex_);
  ++attempt_;
  currFrequency = 0;
  networkState = State::Connection;
  openClient = true;
  ClientBase* none = nullptr;
  // Only the first open client becomes Instance; a second leaves it as it is. CloseWith clears it
  // only if it still points to the closing client.
  Instance.compare_exchange_strong(none, this);
}

void ClientBase::AnswerOnExistingSocket(const ConnectCallback& result) {
  NDebug::Log("Connected");
  if (Connected) return result(true);
  // This leaves Client null, so the next Connect gets past the existing socket and makes a new
  // one.
  CloseSockets();
  EnterState(State::ConnectLost);
  NDebug::LogError("服务器连接中断!");
  AbortedThread();
  result(false);
}

void ClientBase::OnConnected(bool result) {
  EnterState(result ? State::Connected : State::ConnectFailed);
  if (result) return NDebug::Log("成功连接服务器...");
  NDebug::LogError("服务器尚未开启或连接IP端口错误!");
  if (!UseMainThread) StartThread("UpdateHandle", [this] { UpdateHandle(); });
}

void ClientBase::Disconnect(bool /*reuseSocket*/) {
  // The state is set before the socket is touched, because LoseConnection looks for Disconnect to
  // decide whether it may store ConnectLost.
  EnterState(State::Disconnect);
  if (const auto socket = Client.Get()) socket->Disconnect();
}

void ClientBase::LoseConnection(const std::string& logged) {
  // Several threads may notice the same loss. The exchange lets only the first go on, so it is
  // handled and logged once.
  if (!Connected.exchange(false)) return;
  sender_.Reset();
  DropQueued();
  // A disconnect causes a loss, which must not take the place of its event.
  if (networkState != State::Disconnect) networkState = State::ConnectLost;
  // StateChangeEvent is told of the loss even after a disconnect, when networkState keeps
  // Disconnect for the per-state event.
  SetNetworkState(State::ConnectLost);
  NDebug::LogError(logged);
}

void ClientBase::Close(bool await, int millisecondsTimeout) {
  // Without await the wait is zero and the given timeout is ignored.
  CloseWith({.waitMs = await ? millisecondsTimeout : 0,
             .sendQuitFrame = true,
             .dropQueues = true,
             .logged = "客户端关闭成功!"});
}

void ClientBase::CloseWith(const Closing& closing) {
  {
    const auto turn = TakeTurn();
    if (!turn.owns_lock()) return;  // The close that stops this thread does all of it.
    {
      const std::lock_guard lock(openMutex_);
      // Raised first, so that a connect still under way is outdated before anything is torn down.
      ++attempt_;
      openClient = false;
      Connected = false;
    }
    // The quit frame needs the socket, so it goes out before the wait and before CloseSockets. A
    // client that is already closed sends none.
    if (closing.sendQuitFrame && state_ != State::ConnectClosed) SendQuitFrame();
    Os::Sleep(std::chrono::milliseconds(closing.waitMs));
    AbortedThread();
    CloseSockets();
    ResetChannel();
    if (closing.dropQueues) DropQueued();
    ClientBase* self = this;
    Instance.compare_exchange_strong(self, nullptr);
    Config::GlobalConfig::ThreadPoolRun = false;
    // Both fields are set directly, not through EnterState, which would post the event while the
    // turn is still held.
    networkState = State::ConnectClosed;
    state_ = State::ConnectClosed;
  }
  NDebug::Log(closing.logged);
  // After the turn, since without a main thread the handler runs here and may connect again.
  PostStateChange(State::ConnectClosed);
}

void ClientBase::CloseForGood() {
  *alive_ = false;
  // With alive_ already false, actions posted earlier do nothing when they run, and the close
  // below raises no StateChangeEvent either.
  weak_.Expire();
  if (openClient || Client != nullptr) Close(/*await=*/true, kCloseWaitMs);
  AbortedThread();
}

void ClientBase::SendQuitFrame() {
  StopSendWorker();  // Any datagram behind the quit frame would admit this client again.
  try {
    if (const auto socket = Client.Get()) SendDatagram(*socket, Wire::FixedFrame(Share::NetCmd::QuitGame, CRCCode));
  } catch (const Error&) {
    // There is no connection left to quit.
  }
}

void ClientBase::CloseSockets() {
  // The exchange hands the socket to one caller only, so two threads closing at once do not both
  // close it.
  if (const auto socket = Client.Exchange(nullptr)) socket->Close();
}

void ClientBase::ResetChannel() {
  sender_.Reset();
  const std::lock_guard lock(receiverMutex_);
  receiver_.Reset();
  receiver_.Spill().Close();
}

void ClientBase::DropQueued() {
  rPCModels.Clear();
  rtRPCModels.Clear();
}

void ClientBase::EnterState(State state) {
  networkState = state;
  SetNetworkState(state);
}

void ClientBase::SetNetworkState(State state) {
  state_ = state;
  PostStateChange(state);
}

void ClientBase::PostStateChange(State state) {
  InvokeContext([this, state] { StateChangeEvent(state); });
}

// Takes the state and leaves None, so each is raised once. If Connected and then ConnectLost are
// set between two ticks, only ConnectLost is raised here. While a report is under way the state
// stays for a later tick, and the lock is released before handlers run.
void ClientBase::StateHandle() {
  if (networkState == State::None) return;
  std::unique_lock lock(pendingStateMutex_);
  if (reportsUnderWay_ > 0) return;
  const State state = networkState.exchange(State::None);
  lock.unlock();
  RaiseStateEvent(state);
}

void ClientBase::CaptureContext() {
  // The first context found is kept, so a later connect from another thread does not move the
  // events.
  if (Context == nullptr) Context = Os::MainThreadContext::Current();
}

// Without a context the action runs on the calling thread before this returns, so callers should
// not hold a lock that a handler may need.
void ClientBase::InvokeContext(Action action) {
  if (const auto context = Context.Get()) {
    context->Post(WhileAlive(std::move(action)));
  } else if (*alive_) {
    action();
  }
}

void ClientBase::RunLater(Duration delay, Action action) {
  // The context is chosen when the action is scheduled, not when the delay ends. The client's own
  // serves where the calling thread has none.
  auto context = Os::MainThreadContext::Current();
  if (!context) context = Context;
  delays_.Add(delay, [context, action = WhileAlive(std::move(action))] { context ? context->Post(action) : action(); });
}

ClientBase::Action ClientBase::WhileAlive(Action action) const {
  // The lambda holds its own copy of alive_, so it can test the flag after the client is gone,
  // when reading a member through `this` would be invalid.
  return [alive = alive_, action = std::move(action)] {
    if (*alive) action();
  };
}

}  // namespace Net::Client
