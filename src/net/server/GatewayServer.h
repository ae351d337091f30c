#pragma once

#include "net/server/AreaDirectory.h"
#include "net/server/UdpServer.h"

namespace Net::Server {

/// Stands in front of several area servers, each a `DCSHelper`, and needs no login. A player calls "GetArea" to be
/// sent the list in "SetArea", or "AutoSelectArea" to be switched to an area with room.
template <class SubServer>
class GatewayServer : public UdpServer<SubServer, NetScene<SubServer>>, public AreaDirectory {
 public:
  ~GatewayServer() override { this->CloseIfRunning(); }

 protected:
  bool OnUnClientRequest(SubServer& unClient, const Share::RPCModel& model) override {
    OnRpcExecute(unClient, model);
    return true;
  }

  void OnRpcExecute(SubServer& client, const Share::RPCModel& model) override { Answer(*this, client, model); }
};

}  // namespace Net::Server
