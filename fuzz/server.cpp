// What one client sends to a server, from the first byte to the game's hooks, and the server's answers up to the
// socket.

#include "fuzz/support/Target.h"
#include "fuzz/support/Traffic.h"
#include "net/server/NetworkServer.h"
#include "net/server/TcpServer.h"

namespace {

using namespace Net::Server;
using Scene = NetScene<NetPlayer>;

/// A server whose threads have ended, so that all happens on the caller's and an input repeats exactly.
template <class Transport>
class SteppedServer final : public Transport {
 public:
  SteppedServer() {
    this->BindAddress = Os::IpAddress::Loopback();
    this->MaxThread = 1;
    this->MTU = Fuzz::kMtu;
    this->StackNumberMax = 3;
    this->AddRpcHandle(callee_);
    this->Start(0);
    this->threads.RequestStop();
    this->threads.JoinStopped();
  }
  ~SteppedServer() override { this->Close(); }

  void Serve(const Fuzz::Connection& connection, ByteView input) {
    this->InstallSerializer(connection.form);
    const auto player = Admit(connection.loggedIn);
    Fuzz::SendTraffic(connection, input, [&](ByteView bytes, bool isStream) {
      if (player->IsRemoved()) return;
      this->DataHandle(*player, bytes, isStream);
      this->SendDirect(*player);
    });
    this->RemoveClient(*player);
    this->GetMainScens()->RemoveOperations();
    Fuzz::Require(this->OnlinePlayers() == 0 && this->UnClientNumber() == 0, "a removed client leaves no trace");
    Fuzz::Require(std::filesystem::is_empty(this->rootPath / "reliable"), "a removed client leaves no spill file");
  }

 private:
  std::shared_ptr<NetPlayer> Admit(bool loggedIn) {
    const auto player = this->InitClient({Os::IpAddress::Loopback(), 9}, this->NewClient());
    player->Client = std::make_shared<Os::Socket>(Os::SocketKind::Tcp);
    player->streamSplitter.Spill().SetPath(this->rootPath / "reliable" / "stream");
    player->AddRpc(callee_);
    if (loggedIn) this->LoginHandle(*player);
    return player;
  }

  bool OnUnClientRequest(NetPlayer&, const Net::Share::RPCModel& model) override { return model.func == "Login"; }
  void SendByteData(NetPlayer&, Bytes, bool) override {}
  void SendUnqueued(const Os::EndPoint&, ByteView) override {}

  std::shared_ptr<Fuzz::Callee> callee_ = std::make_shared<Fuzz::Callee>();
};

template <class Transport>
void Serve(const Fuzz::Connection& connection, ByteView input) {
  // A start costs as much as many inputs, but without a send thread the schedule keeps every player until the end.
  constexpr int kInputsPerServer = 1000;
  static std::optional<SteppedServer<Transport>> server;
  static int served = 0;
  if (served++ % kInputsPerServer == 0) server.emplace();
  server->Serve(connection, input);
}

}  // namespace

std::vector<Bytes> Fuzz::Seeds() { return TrafficSeeds(); }

void Fuzz::Run(std::uint8_t choice, ByteView input) {
  const Connection connection(choice);
  if (connection.transport == Transport::Udp) Serve<ServerBase<NetPlayer, Scene>>(connection, input);
  if (connection.transport == Transport::Tcp) Serve<TcpServer<NetPlayer, Scene>>(connection, input);
  if (connection.transport == Transport::Mixed) Serve<NetworkServer<NetPlayer, Scene>>(connection, input);
}
