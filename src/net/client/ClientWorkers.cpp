#include <set>

#include "net/client/ClientBase.h"
#include "net/client/ClientClock.h"
#include "net/client/LoggingErrors.h"
#include "net/protocol/NetCmd.h"

namespace Net::Client {

using namespace std::chrono_literals;

void ClientBase::StartupThread() { StartWorkers("SendHandle"); }

void ClientBase::StartWorkers(const std::string& sendKey) {
  heart = 0;
  Connected = true;
  StartThread(sendKey, [this] { SendDataHandle(); });
  StartThread("ReceiveHandle", [this] { ReceiveHandle(); });
  StartThread("NetworkFlowHandle", [this] { NetworkFlowHandle(); });
  StartThread("CheckRpcHandle", [this] { CheckRpcHandle(); });
  StartHeartHandle();
  StartThread("VarSyncHandler", [this] { VarSyncHandler(); });
  if (!UseMainThread) StartThread("UpdateHandle", [this] { UpdateHandle(); });
}

void ClientBase::StartThread(const std::string& threadKey, Action start) {
  threads_.Start(threadKey, std::move(start));
}

void ClientBase::StartHeartHandle() {
  StartThread("HeartHandle", [this] { HeartHandle(); });
}

void ClientBase::AbortedThread(const std::string& threadKey) { threads_.RequestStop(threadKey); }

void ClientBase::AbortedThread() { threads_.StopAll(); }

void ClientBase::StopSendWorker() {
  if (Os::CurrentThreadName() != "SendHandle")
    threads_.Stop([](const std::string& key) { return key == "SendHandle"; });
}

void ClientBase::StopConnectionWorkers() {
  const std::set<std::string_view> keys = {"SendHandle",        "SendDataHandle", "ReceiveHandle", "TCPReceiveHandle",
                                           "NetworkFlowHandle", "CheckRpcHandle", "VarSyncHandler"};
  threads_.Stop([&](const std::string& key) { return keys.contains(key); });
}

void ClientBase::WhileConnected(Duration pause, FunctionRef<void()> pass) {
  WhileConnected(Clock::Steady(), pause, pass);
}

void ClientBase::WhileConnected(const Clock& clock, Duration pause, FunctionRef<void()> pass) {
  while (SleepOn(clock, clock.Now() + pause) && Connected) {
    try {
      pass();
    } catch (const std::exception& error) {
      LoggingErrors([&] { NetworkException(error); });
    }
  }
}

void ClientBase::NetworkException(const std::exception& ex) {
  if (!Connected || Os::StopRequested()) return;  // The connection that failed has already been given up.
  if (dynamic_cast<const Os::SocketError*>(&ex) != nullptr) {
    LoseConnection(std::string("连接中断!") + ex.what());
  } else if (dynamic_cast<const ObjectDisposedError*>(&ex) != nullptr) {
    if (!Connected.exchange(false)) return;
    Close(/*await=*/true, kCloseWaitMs);
    NDebug::LogError(std::string("客户端已被释放!") + ex.what());
  } else {
    NDebug::LogError(std::string("发送或接收异常:") + ex.what());
  }
}

void ClientBase::SendDataHandle() {
  WhileConnected(1ms, [this] { SendDirect(); });
}

void ClientBase::ReceiveHandle() { ReceiveLoop(Client); }

void ClientBase::NetworkFlowHandle() {
  WhileConnected(Time(), 1s, [this] { OnNetworkFlowHandle(); });
}

void ClientBase::OnNetworkFlowHandle() {
  LoggingErrors([this] { traffic.TakeAll(OnNetworkDataTraffic); });
}

void ClientBase::CheckRpcHandle() {
  const auto sweep = [this] {
    CheckEventsUpdate();
    OnCheckRpcUpdate.SetIfUnset([this] { CheckRpcUpdate(); });
    OnCheckRpcUpdate();
  };
  WhileConnected(Time(), 1s, [&] { LoggingErrors(sweep); });
}

void ClientBase::VarSyncHandler() {
  WhileConnected(1ms, [this] {
    if (Bytes changes = varSyncInfos.TakeChanges(); !changes.empty())
      SendRT(Share::NetCmd::VarSync, std::move(changes));
  });
}

void ClientBase::UpdateHandle() {
  while (Os::Sleep(1ms) && openClient) {
    try {
      FixedUpdate();
    } catch (const std::exception&) {
      // A state handler has failed; the ticks go on.
    }
  }
}

}  // namespace Net::Client
