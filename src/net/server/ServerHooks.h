#pragma once

#include <memory>

#include "net/protocol/Operation.h"
#include "net/protocol/RPCModel.h"
#include "net/protocol/Reliable.h"
#include "net/wire/TrafficCounters.h"

namespace Net::Server {

class NetPlayer;
class SceneCore;

/// Where the core calls out to code that knows the classes of the player and the scene. `ServerBase` turns each of
/// these into the hook or the event of that name.
class ServerHooks {
 protected:
  ~ServerHooks() = default;

  [[nodiscard]] virtual std::shared_ptr<NetPlayer> MakePlayer() = 0;
  [[nodiscard]] virtual std::shared_ptr<SceneCore> MakeScene() = 0;

  /// Adds the overridable hooks to the events, and takes them out again.
  virtual void ChainHooks() = 0;
  virtual void UnchainHooks() = 0;

  /// Becomes the static instance if there is none, and gives that place up again.
  virtual void ClaimInstance() = 0;
  virtual void ReleaseInstance() = 0;

  virtual void RaiseStarting() = 0;
  virtual void RaiseStartupCompleted() = 0;
  virtual void RaiseNetworkDataTraffic(Wire::TrafficCounters& traffic) = 0;

  virtual void RaiseHasConnect(NetPlayer& client) = 0;
  virtual void RaiseInitServer(NetPlayer& client) = 0;
  virtual void RaiseCheckServer(NetPlayer& client) = 0;
  virtual bool RaiseUnClientRequest(NetPlayer& client, const Share::RPCModel& model) = 0;
  virtual void RaiseAddPlayerToScene(NetPlayer& client) = 0;
  virtual void RaiseAddClient(NetPlayer& client) = 0;
  virtual void RaiseRemoveClient(NetPlayer& client) = 0;

  virtual void RaiseRpcExecute(NetPlayer& client, const Share::RPCModel& model) = 0;
  virtual void RaiseRevdBuffer(NetPlayer& client, const Share::RPCModel& model) = 0;
  virtual void RaiseOperationSync(NetPlayer& client, const Share::OperationList& list) = 0;
  virtual void RaiseRevdRTProgress(NetPlayer& client, const Share::RTProgress& progress) = 0;
  virtual void RaiseSendRTProgress(NetPlayer& client, const Share::RTProgress& progress) = 0;
  virtual void RaisePing(NetPlayer& client, double delayMs) = 0;
  virtual void RaiseSendError(NetPlayer& client, ByteView packet, bool reliable) = 0;
};

}  // namespace Net::Server
