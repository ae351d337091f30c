#pragma once

#include "net/protocol/Operation.h"
#include "net/protocol/RPCModel.h"
#include "net/protocol/Reliable.h"
#include "net/wire/TrafficCounters.h"
#include "platform/base/Event.h"
#include "platform/base/Hook.h"

namespace Net::Server {

/// A server's events. `Start` adds the server's own hook to each that has one, behind the handlers that are there.
/// Whatever concerns a received record runs on that player's receive worker.
template <class Player>
struct IServerEventHandle {
  ::Event<> OnStartingHandle;
  ::Event<> OnStartupCompletedHandle;

  /// A client has been admitted. Runs on the receiving thread, so it holds up everyone.
  ::Event<Player&> OnHasConnectHandle;

  /// A client has logged in.
  ::Event<Player&> OnAddClientHandle;

  /// Runs on the thread that removes the client.
  ::Event<Player&> OnRemoveClientHandle;

  /// A record that the server does not handle itself.
  ::Event<Player&, const Share::RPCModel&> OnRevdBufferHandle;
  ::Event<Player&, const Share::OperationList&> OnOperationSyncHandle;
  ::Event<Player&, const Share::RTProgress&> OnRevdRTProgressHandle;

  /// Runs in the send pass.
  ::Event<Player&, const Share::RTProgress&> OnSendRTProgressHandle;

  /// Given half the round trip, in milliseconds.
  ::Event<Player&, double> OnPingCallback;

  /// A packet could not be written to a stream; the flag says whether it was reliable.
  ::Event<Player&, ByteView, bool> OnSendErrorHandle;

  /// Once a second, with the seven `TrafficCounters` in their order.
  Wire::TrafficEvent OnNetworkDataTraffic;

  /// Runs a received remote call. `Start` installs the server's own executor unless there is one.
  Hook<void(Player&, const Share::RPCModel&)> OnRPCExecute;
};

}  // namespace Net::Server
