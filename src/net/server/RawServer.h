#pragma once

#include "net/server/RawTransport.h"
#include "net/server/ServerBase.h"

namespace Net::Server {

/// A UDP server that reads and writes whole IP packets.
template <std::derived_from<RawPlayer> Player, class Scene>
class RawServer : public ServerBase<Player, Scene>, public RawTransport {
 public:
  ~RawServer() override { this->CloseIfRunning(); }
};

}  // namespace Net::Server
