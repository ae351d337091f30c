/*
 * Opens the client's socket, runs the connect handshake on a task and reports its outcome, and
 * searches the local network for a server by broadcast. ConnectResult opens the socket, and
 * RunHandshake then runs AwaitConnectReply, starts the workers on success or closes the sockets on
 * failure, and posts the result. Both the handshake and the search repeat their request through
 * AskUntilAnswered. An Attempt taken at the start is checked before each shared change, so a
 * handshake that has been overtaken cannot alter the connection that replaced it.
 */
#include <algorithm>
#include <cerrno>

#include "net/client/ClientBase.h"
#include "net/client/ClientClock.h"
#include "net/client/LoggingErrors.h"
#include "net/protocol/NetCmd.h"
#include "net/wire/FirstFailure.h"
#include "net/wire/Payloads.h"
#include "platform/os/Hosts.h"
#include "serialization/BufferPool.h"

namespace Net::Client {
namespace {

using namespace std::chrono_literals;
using Share::NetCmd;
using State = Share::NetworkState;

constexpr std::size_t kReplyCommandOffset = 7;

/// Calls `ask` every `interval`, and `listen` whenever the socket has something, until that returns true. False when
/// `limit` passes on `clock`, `goesOn` says no or the thread is asked to stop.
bool AskUntilAnswered(const Clock& clock, const Os::Socket& socket, Duration interval, Duration limit,
                      FunctionRef<void()> ask, FunctionRef<bool()> listen, FunctionRef<bool()> goesOn) {
  const TimePoint deadline = clock.Now() + limit;
  // The first request goes out at once, since next starts at the present. With an interval of 200
  // ms the later ones follow at about 200, 400 and 600 ms.
  for (TimePoint next = clock.Now(); clock.Now() < deadline && goesOn() && !Os::StopRequested();) {
    try {
      if (clock.Now() >= next) {
        // Set before asking, so that a request which throws a refused connection still waits a
        // full interval before it is repeated.
        next = clock.Now() + interval;
        ask();
      }
      // The wait ends at the next request or at the deadline, whichever is earlier. A listen that
      // returns false only continues the loop.
      if (socket.WaitReadable(PauseBefore(clock, std::min(next, deadline))) && listen()) return true;
    } catch (const Os::SocketError& error) {
      if (!error.IsConnectionRefused()) throw;  // Nobody listens yet.
    }
  }
  return false;
}

}  // namespace

// A socket that cannot be opened is reported on the calling thread before this returns, and the
// returned task is then empty. Otherwise the result comes later through InvokeContext.
ClientBase::Task ClientBase::ConnectResult(const std::string& host, int port, int localPort, ConnectCallback result) {
  try {
    OpenSocket(host, port, localPort);
  } catch (const Error& error) {
    NDebug::LogError(std::string("连接错误:") + error.what());
    HoldingPendingState([&] {
      networkState = State::ConnectFailed;
      result(false);
    });
    return {};
  }
  return RunHandshake([this](Attempt attempt) { return AwaitConnectReply(attempt); }, std::move(result));
}

void ClientBase::OpenSocket(const std::string& host, int port, int localPort) {
  Client = ConnectedSocket(Os::SocketKind::Udp, host, port, localPort);
}

std::shared_ptr<Os::Socket> ClientBase::ConnectedSocket(Os::SocketKind kind, const std::string& host, int port,
                                                        int localPort) {
  auto socket = std::make_shared<Os::Socket>(kind);
  socket->SetReceiveBufferBytes(kReceiveBufferBytes);
  if (localPort != kAnyLocalPort) {
    // Checked before the cast, which would wrap 70000 to port 4464. With kAnyLocalPort the socket
    // is not bound here, and the system picks the port.
    if (!std::in_range<std::uint16_t>(localPort)) throw ArgumentOutOfRangeError("localPort");
    socket->Bind({Os::IpAddress::Any(), static_cast<std::uint16_t>(localPort)});
  }
  socket->Connect(Os::Resolve(host, port));
  return socket;
}

bool ClientBase::AwaitConnectReply(Attempt attempt) {
  // This copy keeps the socket alive through the whole wait, even when the client drops its own.
  const auto socket = Present(Client);
  const Bytes request = Wire::FixedFrame(NetCmd::Connect, CRCCode);
  Share::Segment buffer = Share::BufferPool::Take(Wire::kMaxDatagramBytes);
  std::optional<ByteView> reply;
  // The wait also ends early once the attempt is no longer current, so a replaced handshake does
  // not use up its full time limit.
  const bool answered = AskUntilAnswered(
      Time(), *socket, 200ms, kHandshakeTimeout, [&] { SendByteData(request, /*reliable=*/false); },
      [&] { return (reply = ReceiveFrom(*socket, buffer.Buffer())).has_value(); }, [&] { return IsCurrent(attempt); });
  // The reply is a view of received bytes, so it is judged before the buffer is disposed.
  const bool admitted = answered && Admits(attempt, *reply);
  buffer.Dispose();
  return admitted;
}

bool ClientBase::Admits(Attempt attempt, ByteView reply) {
  // The command is the eighth byte; a reply of seven bytes or fewer reads as command 0. Whatever
  // is not one of the two refusals counts as admission.
  const std::uint8_t cmd = reply.size() > kReplyCommandOffset ? reply[kReplyCommandOffset] : 0;
  if (cmd != NetCmd::BlockConnection && cmd != NetCmd::ExceededNumber) return true;
  ReportTurnedAway(attempt, cmd == NetCmd::BlockConnection ? State::BlockConnection : State::ExceededNumber);
  return false;
}

void ClientBase::ReportTurnedAway(Attempt attempt, State reason) {
  InvokeContext([this, attempt, reason] {
    // Checked again here because a newer attempt may have begun between the posting and the
    // running of this action.
    if (!IsCurrent(attempt)) return;
    networkState = State::None;
    RaiseStateEvent(reason);
  });
}

ClientBase::Task ClientBase::RunHandshake(std::function<bool(Attempt)> handshake, ConnectCallback result) {
  const Attempt attempt = CurrentAttempt();
  const auto body = [this, attempt, handshake = std::move(handshake), result] {
    bool connected = false;
    try {
      // Both parts must hold: the server has answered, and the attempt is still current when the
      // workers are started under openMutex_.
      connected = handshake(attempt) && IfCurrent(attempt, [this] { StartupThread(); });
    } catch (const std::exception&) {
      // Reported like a server that does not answer.
    }
    if (!connected) {
      // Only the current attempt may clean up. An older one would close the sockets that its
      // successor has just opened.
      IfCurrent(attempt, [this] {
        Connected = false;
        CloseSockets();
      });
    }
    ReportHandshake(attempt, connected, result);
  };
  Task task;
  // An attempt that was overtaken before its task could start is reported as failed straight away,
  // and the caller gets an empty task.
  if (!IfCurrent(attempt, [&] { task = RunTask("ConnectHandle", body); })) ReportHandshake(attempt, false, result);
  return task;
}

ClientBase::Task ClientBase::RunTask(const std::string& name, Action body) {
  const auto done = std::make_shared<std::promise<void>>();
  Task task = done->get_future();
  threads_.Run(name, [done, body = std::move(body)] {
    LoggingErrors(body);
    // Set after the body has returned, so waiting on the task means waiting for all of its work.
    done->set_value();
  });
  return task;
}

// The check and the step share one hold of openMutex_, so no other step guarded this way can come
// between them. Returns false without running the step when the attempt is stale.
bool ClientBase::IfCurrent(Attempt attempt, FunctionRef<void()> step) {
  const std::lock_guard lock(openMutex_);
  if (!IsCurrent(attempt)) return false;
  step();
  return true;
}

void ClientBase::ReportHandshake(Attempt attempt, bool connected, ConnectCallback result) {
  InvokeContext([this, attempt, connected, result = std::move(result)] {
    HoldingPendingState([&] {
      // A stale attempt leaves networkState alone, and its callback hears false even if its own
      // handshake succeeded.
      const bool current =
          IfCurrent(attempt, [&] { networkState = connected ? State::Connected : State::ConnectFailed; });
      // Called after openMutex_ is released, so the callback may start or close a connection.
      result(current && connected);
    });
  });
}

// The result's handlers set the pending state again, and an update thread must not raise an event for both settings.
void ClientBase::HoldingPendingState(FunctionRef<void()> report) {
  // A count rather than a flag, so that the end of one report does not clear the mark of another
  // still running.
  const auto count = [this](int change) {
    const std::lock_guard lock(pendingStateMutex_);
    reportsUnderWay_ += change;
  };
  Wire::FirstFailure failure;
  count(+1);
  // An exception from the report is kept until the count is back down, and only then passed on;
  // otherwise the pending state would be held for good.
  failure.Run(report);
  count(-1);
  failure.Rethrow();
}

ClientBase::Task ClientBase::Broadcast(DiscoveryCallback result) { return Broadcast(port, std::move(result)); }

ClientBase::Task ClientBase::Broadcast(int port, DiscoveryCallback result) {
  // Thrown to the caller before a task starts. SearchForServer relies on this range when it
  // narrows the port.
  if (!std::in_range<std::uint16_t>(port)) throw ArgumentOutOfRangeError("port");
  CaptureContext();
  return RunTask("BroadcastHandle", [this, port, result = std::move(result)] {
    // The report is only built inside the try and is handed over after it, so an exception thrown
    // by the callback is not taken for a failed search and reported a second time.
    Action report;
    try {
      report = std::bind_front(result, true, SearchForServer(port));
    } catch (const Error& error) {
      report = std::bind_front(result, false, std::string(error.what()));
    }
    InvokeContext(std::move(report));
  });
}

std::string ClientBase::SearchForServer(int port) {
  Os::Socket socket(Os::SocketKind::Udp);
  socket.SetBroadcast(true);
  const Os::EndPoint everyone{Os::IpAddress::Broadcast(), static_cast<std::uint16_t>(port)};
  std::array<std::uint8_t, 1024> buffer{};
  std::optional<Os::Datagram> reply;
  // The search belongs to no connection attempt, so only a reply, the time limit, a stop request
  // or a socket error ends it.
  const bool answered = AskUntilAnswered(
      Time(), socket, 1s, kHandshakeTimeout, [&] { BroadcastSend(socket, everyone); },
      [&] { return (reply = socket.ReceiveFrom(buffer)).has_value(); }, [] { return true; });
  if (!answered) throw Os::SocketError("Looking for a server", Os::StopRequested() ? ECANCELED : ETIMEDOUT);
  return Wire::ParseText(reply->bytes);
}

void ClientBase::BroadcastSend(Os::Socket& client, const Os::EndPoint& ipEndPoint) {
  client.SendTo(Wire::FixedFrame(NetCmd::Broadcast, CRCCode, frame), ipEndPoint);
}

}  // namespace Net::Client
