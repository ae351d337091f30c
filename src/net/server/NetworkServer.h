#pragma once

#include "net/server/MixedTransport.h"
#include "net/server/ServerBase.h"

namespace Net::Server {

/// The server for clients that use TCP and UDP together.
template <class Player, class Scene>
class NetworkServer : public ServerBase<Player, Scene>, public MixedTransport {
 public:
  ~NetworkServer() override { this->CloseIfRunning(); }
};

}  // namespace Net::Server
