/*
 * Watches the connection from a timed loop, measures the round trip, and reconnects or moves to
 * another server when needed. Each pass of HeartHandle raises a silence counter; past a limit the
 * client first probes, then declares the connection lost, and while unconnected tries
 * Reconnection. Reconnection tears down the old connection, starts a handshake and waits until
 * OnReconnectResult has dealt with its result, so the loop makes one attempt at a time.
 */
#include <fmt/core.h>

#include "net/client/ClientBase.h"
#include "net/client/ClientClock.h"
#include "net/protocol/NetCmd.h"
#include "net/wire/FirstFailure.h"
#include "net/wire/Payloads.h"
#include "platform/os/Hosts.h"
#include "platform/os/IcmpEcho.h"

namespace Net::Client {
namespace {

using namespace std::chrono_literals;
using Share::NetCmd;
using State = Share::NetworkState;

/// The connection is lost this many passes after `HeartLimit`; the passes in between probe the server.
constexpr int kPassesToLoss = 5;

}  // namespace

void ClientBase::HeartHandle() {
  while (SleepOn(Time(), Time().Now() + std::chrono::milliseconds(HeartInterval)) && openClient &&
         currFrequency < kMaxReconnections) {
    try {
      HeartPass();
    } catch (const std::exception&) {
      // The next pass tries again.
    }
  }
}

void ClientBase::HeartPass() {
  if (RTOMode == Share::RTOMode::Variable) Ping();
  // With a HeartLimit of 5 on a connected client, passes 1 to 5 do nothing more, passes 6 to 9
  // send a heartbeat, and pass 10 gives the connection up.
  const int silentPasses = ++heart;
  if (silentPasses <= HeartLimit) return;
  if (!Connected) {
    Reconnection(kMaxReconnections);
  } else if (silentPasses < HeartLimit + kPassesToLoss) {
    Send(NetCmd::SendHeartbeat, Bytes());
  } else {
    LoseConnection("连接中断！");
  }
}

void ClientBase::Ping() { Send(NetCmd::Ping, Wire::PackPing(Time().Now())); }

void ClientBase::Ping(Handler<double> callback) {
  OnPingCallback.Add(std::move(callback));
  Ping();
}

void ClientBase::OnPingReply(ByteView echo) {
  // With an interval of 1000 ms and a HeartLimit of 5 this is 10 seconds, the same span after
  // which a silent connection is given up.
  const auto timeout = std::chrono::milliseconds(HeartInterval) * (HeartLimit + kPassesToLoss);
  const auto roundTripMs = Wire::RoundTripMs(echo, Time().Now(), timeout);
  if (!roundTripMs) return;
  // The resend time covers the whole trip plus a margin, while handlers get half the trip: for 40
  // ms they receive 20.
  currRto = *roundTripMs + Wire::kRtoMarginMs;
  if (OnPingCallback) InvokeContext([this, halfMs = *roundTripMs * 0.5] { OnPingCallback(halfMs); });
}

bool ClientBase::PingServer(const std::string& ip) {
  return Os::IcmpEcho(Os::Resolve(ip, 0).address, AsBytes("Test"), 1s);
}

void ClientBase::Reconnection(int maxFrequency) {
  const Attempt attempt = CurrentAttempt();
  if (!IfCurrent(attempt, [this] { Connected = false; })) return;
  StopConnectionWorkers();
  if (Os::StopRequested()) return;

  const auto reported = std::make_shared<Os::Signal>();
  {
    // Not held while it waits, since the result comes by the main thread, which may be closing meanwhile.
    const auto turn = TakeTurn();
    // Stopping the workers takes time, so both the turn and the attempt are checked again before
    // anything is torn down.
    if (!turn.owns_lock() || !IsCurrent(attempt)) return;
    // Socket, channel state and queues are cleared before the new handshake, so nothing from the
    // old connection is sent on the new one.
    CloseSockets();
    ResetChannel();
    DropQueued();
    ConnectResult(host, port, localPort, [this, attempt, maxFrequency, reported](bool connected) {
      Wire::FirstFailure failure;
      if (IsCurrent(attempt)) failure.Run([&] { OnReconnectResult(connected, maxFrequency); });
      // Signalled even when the handler throws, since the wait below would otherwise never end.
      reported->Notify();
      failure.Rethrow();
    });
  }
  reported->Wait();
}

void ClientBase::OnReconnectResult(bool connected, int maxFrequency) {
  const int attempts = ++currFrequency;
  // With a maxFrequency of 3, failures 1 and 2 leave heart above its limit, so the next pass tries
  // again; failure 3 closes the client.
  if (!connected && attempts < maxFrequency) {
    EnterState(State::TryToConnect);
    return NDebug::Log(fmt::format("尝试重连:{0}...", attempts));
  }
  currFrequency = 0;
  heart = 0;
  if (connected) {
    IsFillFrame = true;  // The answer to an earlier request has gone with its connection.
    EnterState(State::Reconnect);
    NDebug::Log("重连成功...");
  } else {
    Close(/*await=*/true, kCloseWaitMs);
    NDebug::Log("连接失败!请检查网络是否异常");
  }
}

void ClientBase::OnSwitchOrder(const Share::Parameters& pars) {
  const Action follow = [this, pars] {
    if (pars.size() < 2) throw IndexOutOfRangeError();
    const std::string newHost = pars[0].ToString();
    const auto newPort = pars[1].Get<std::uint16_t>();
    OnSwitchPortHandle ? OnSwitchPortHandle(newHost, newPort) : OnSwitchPortInternal(newHost, newPort);
  };
  if (Context != nullptr) {
    InvokeContext(follow);
  } else {
    // Without a context the switch gets a task of its own, because closing waits and would hold up
    // the calling thread.
    IfCurrent(CurrentAttempt(), [&] { RunTask("SwitchPortHandle", follow); });
  }
}

void ClientBase::OnSwitchPortInternal(const std::string& host, std::uint16_t port) {
  Close(/*await=*/true, kCloseWaitMs);
  Connect(host, port);
}

}  // namespace Net::Client
