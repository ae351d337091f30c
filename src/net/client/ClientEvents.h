#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "containers/NDebug.h"
#include "net/client/INetworkHandle.h"
#include "net/client/NetworkState.h"
#include "net/protocol/Operation.h"
#include "net/protocol/RPCModel.h"
#include "net/protocol/Reliable.h"
#include "net/wire/TrafficCounters.h"
#include "platform/base/Event.h"
#include "platform/base/Hook.h"
#include "platform/os/EndPoint.h"

namespace Net::Share {

/// The events that every client has. Unless a comment says otherwise they are raised on the main thread.
struct INetClient {
  ::Event<> OnConnectedHandle;
  ::Event<> OnConnectFailedHandle;
  ::Event<> OnTryToConnectHandle;
  ::Event<> OnConnectLostHandle;
  ::Event<> OnDisconnectHandle;
  /// A record whose command the client does not handle itself.
  ::Event<const RPCModel&> OnRevdBufferHandle;
  ::Event<> OnReconnectHandle;
  ::Event<> OnCloseConnectHandle;
  /// Once a second, on the statistics thread.
  Wire::TrafficEvent OnNetworkDataTraffic;
};

}  // namespace Net::Share

namespace Net::Client {

/// All that a client tells its host. A handler that must not outlive its object is made with `Handler::While`, or set
/// with `Hook::SetWhile`.
class ClientEvents : public Share::INetClient {
 public:
  /// Stands for all three levels of the framework's log.
  struct LogEvent {
    static NDebug::Handler Add(NDebug::Handler handler) { return NDebug::BindLogAll(std::move(handler)); }
    static void Remove(const NDebug::Handler& handler) { NDebug::RemoveLogAll(handler); }
  };

  ::Event<> OnExceededNumberHandle;
  ::Event<> OnBlockConnectionHandle;
  /// Every operation list that arrives, before its number is looked at.
  ::Event<const Share::OperationList&> OnOperationSync;
  ::Event<Share::RTProgress> OnRevdRTProgress;
  ::Event<Share::RTProgress> OnSendRTProgress;
  /// Half the round trip, in milliseconds.
  ::Event<double> OnPingCallback;
  LogEvent Log;

  /// Sees every state that is set, where the per-state events see only the latest of a tick.
  Hook<void(Share::NetworkState)> StateChangeEvent;
  /// A packet that a stream transport could not send, on the send thread.
  Hook<void(ByteView buffer, bool reliable)> OnSendErrorHandle;
  Hook<void(const Os::EndPoint&)> OnP2PCallback;
  /// Replaces the client's own reaction to the server's order to move.
  Hook<void(const std::string& host, std::uint16_t port)> OnSwitchPortHandle;
  /// Every remote call that arrives, on the receive thread.
  Hook<void(const Share::RPCModel&)> AddRpcBufferEvent;

  // The remote-call registry, which an adapter replaces.
  Hook<void(const Boxed& target, bool append)> OnAddRpcHandle;
  Hook<void(const Boxed& target)> OnRemoveRpc;
  Hook<void(const Share::RPCModel&)> OnRPCExecute;
  Hook<void()> OnCheckRpcUpdate;

  /// Does nothing for a state that has no event.
  void AddStateHandler(Share::NetworkState listen, Handler<> action);

  void BindNetworkHandle(const std::shared_ptr<Share::INetworkHandle>& network);
  void RemoveNetworkHandle(const std::shared_ptr<Share::INetworkHandle>& network);

  /// A client has nothing to tell such a handler.
  void BindLogHandle(const std::shared_ptr<Share::IDebugHandle>&) {}

 protected:
  void RaiseStateEvent(Share::NetworkState state);
  void RemoveGoneHandlers();

 private:
  struct Subscription {
    std::weak_ptr<Share::INetworkHandle> network;
    std::vector<Handler<>> handlers;
  };

  [[nodiscard]] ::Event<>* EventOf(Share::NetworkState state);

  std::mutex mutex_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace Net::Client
