#pragma once

#include <string>

#include "net/protocol/ISerializeAdapter.h"

namespace Net::Share {

/// Follows a client's connection through its per-state events.
class INetworkHandle {
 public:
  virtual ~INetworkHandle() = default;

  virtual void OnConnected() = 0;
  virtual void OnConnectFailed() = 0;
  virtual void OnConnectLost() = 0;
  virtual void OnDisconnect() = 0;
  virtual void OnTryToConnect() = 0;
  virtual void OnReconnect() = 0;
  virtual void OnCloseConnect() = 0;
  virtual void OnBlockConnection() = 0;

  /// An object whose life can end while it is shared, as a component's does, says so here. Any thread may ask.
  [[nodiscard]] virtual bool IsAlive() const { return true; }
};

class INetworkEvtAdapter : public INetworkHandle, public virtual IAdapter {};

class IDebugHandle {
 public:
  virtual ~IDebugHandle() = default;

  virtual void Log(const std::string& text) = 0;
  virtual void LogRpc(const std::string& text) = 0;
};

}  // namespace Net::Share
