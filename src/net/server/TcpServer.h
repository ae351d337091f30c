#pragma once

#include "net/server/ServerBase.h"
#include "net/server/TcpTransport.h"

namespace Net::Server {

/// A TCP server with one thread that accepts and one that reads.
template <class Player, class Scene>
class TcpServer : public ServerBase<Player, Scene>, public TcpTransport {
 public:
  TcpServer() : TcpTransport(Variant::Threads) {}
  ~TcpServer() override { this->CloseIfRunning(); }
};

/// A TCP server that accepts and reads on one thread, as each becomes possible. It does not ping its clients.
template <class Player, class Scene>
class TcpServerIOCP : public ServerBase<Player, Scene>, public TcpTransport {
 public:
  TcpServerIOCP() : TcpTransport(Variant::Completions) {}
  ~TcpServerIOCP() override { this->CloseIfRunning(); }
};

}  // namespace Net::Server
