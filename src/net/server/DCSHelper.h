#pragma once

#include "net/server/NetPort.h"
#include "net/server/UdpServer.h"

namespace Net::Server {

/// An area server: it reports to a `GatewayServer` when it starts and whenever it removes a player. `Client` is a class
/// of the client library, which the game links.
template <class Client, class Player, class Scene>
class DCSHelper : public UdpServer<Player, Scene> {
 public:
  /// Where the gateway listens. Set before `Start`.
  std::string GatewayHost = "127.0.0.1";
  int GatewayPort = 6666;

  /// The connection to the gateway, from one start to the next.
  Guarded<std::shared_ptr<Client>> ClientDCSHelper;

  ~DCSHelper() override {
    this->CloseIfRunning();
    if (const auto link = ClientDCSHelper.Get()) link->Close(/*await=*/false, 0);
  }

  /// Blocks while it connects to the gateway, and throws when that fails.
  void Start(std::uint16_t port) override {
    ConnectToGateway();
    // The report comes last, so that the gateway never sends players to a port that could not be bound.
    UdpServer<Player, Scene>::Start(port);
    Report();
  }

 protected:
  void OnRemoveClient(Player& /*client*/) override { Report(); }

 private:
  void ConnectToGateway() {
    if (const auto old = ClientDCSHelper.Get()) old->Close(/*await=*/true, Client::kCloseWaitMs);
    const auto link = std::make_shared<Client>();
    ClientDCSHelper = link;
    if (const auto attempt = link->Connect(GatewayHost, GatewayPort); attempt.valid()) attempt.wait();
    if (!link->Connected) throw IoError("网关服务器尚未开启，连接失败!");
  }

  void Report() {
    ClientDCSHelper.Get()->SendRT("UpdateArea", this->Name, Share::NetPort::GetIP(), this->Port.load(),
                                  this->OnlinePlayers());
  }
};

}  // namespace Net::Server
