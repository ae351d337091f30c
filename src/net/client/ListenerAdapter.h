#pragma once

#include "net/client/INetworkHandle.h"

namespace Net::Adapter {

/// Writes each change of the connection to the log.
class ListenerAdapter : public Share::INetworkEvtAdapter {
 public:
  void OnConnected() override;
  void OnConnectFailed() override;
  void OnConnectLost() override;
  void OnDisconnect() override;
  void OnTryToConnect() override;
  void OnReconnect() override;
  void OnCloseConnect() override;
  void OnBlockConnection() override;
};

}  // namespace Net::Adapter
