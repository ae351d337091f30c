#include <algorithm>
#include <list>

#include "net/client/LoadTestClients.h"
#include "net/client/LoggingErrors.h"
#include "net/client/NetworkClient.h"
#include "net/protocol/NetCmd.h"
#include "net/wire/Fields.h"

namespace Net::Client {
namespace {

using namespace std::chrono_literals;
using Share::NetCmd;

constexpr std::size_t kClientsPerThread = 50;
constexpr std::int32_t kFirstUid = 10000;

Bytes Payload(int dataLen) {
  if (dataLen < 0) throw ArgumentOutOfRangeError("dataLen");
  return Bytes(static_cast<std::size_t>(dataLen));
}

/// Drives many clients from a few threads, until the thread that calls it is asked to stop.
template <class TestClient>
struct Driver {
  using Clients = std::vector<std::unique_ptr<TestClient>>;

  std::string ip;
  int port;
  int clientLen;
  std::function<void(TestClient&)> prepare;
  std::function<void(const Clients&)> fpsAct;
  std::function<void(TestClient&)> turn;

  void operator()() const {
    const Clients clients = ConnectAll();
    {
      std::list<Os::Thread> groups;
      for (std::size_t first = 0; first < clients.size(); first += kClientsPerThread) {
        const auto group = std::span(clients).subspan(first, std::min(kClientsPerThread, clients.size() - first));
        groups.emplace_back("LoadTestGroup", [this, group] { RunGroup(group); });
      }
      while (Os::Sleep(1s)) Report(clients);
    }
    std::this_thread::sleep_for(100ms);  // Lets the server finish with what is under way.
    for (const auto& client : clients) client->Close(/*await=*/false, 0);
  }

  [[nodiscard]] Clients ConnectAll() const {
    Clients clients;
    for (int i = 0; i < clientLen && !Os::StopRequested(); ++i) {
      LoggingErrors([&] {
        auto client = std::make_unique<TestClient>();
        if (prepare) prepare(*client);
        client->Connect(ip, port);
        clients.push_back(std::move(client));
      });
    }
    return clients;
  }

  void RunGroup(std::span<const std::unique_ptr<TestClient>> group) const {
    while (Os::Sleep(30ms)) {
      for (const auto& client : group) LoggingErrors([&] { turn(*client); });
    }
  }

  void Report(const Clients& clients) const {
    if (fpsAct) LoggingErrors([&] { fpsAct(clients); });
    for (const auto& client : clients) {
      client->OnNetworkFlowHandle();
      client->fps = 0;
    }
  }
};

}  // namespace

LoadTest UdpClient::Testing(const std::string& ip, int port, int clientLen, int dataLen,
                            std::function<void(UdpClientTest&)> onInit,
                            std::function<void(const std::vector<std::unique_ptr<UdpClientTest>>&)> fpsAct,
                            std::shared_ptr<Share::IAdapter> adapter) {
  const auto prepare = [onInit = std::move(onInit), adapter = std::move(adapter)](UdpClientTest& client) {
    if (onInit) onInit(client);
    if (adapter) client.AddAdapter(adapter);
  };
  const auto turn = [operation = Share::Operation(NetCmd::Local, Payload(dataLen))](UdpClientTest& client) {
    client.AddOperation(operation);
    client.Update();
  };
  return LoadTest(Driver<UdpClientTest>{ip, port, clientLen, prepare, std::move(fpsAct), turn});
}

LoadTest TcpClient::Testing(const std::string& ip, int port, int clientLen, int dataLen,
                            std::function<void(TcpClientTest&)> onInit,
                            std::function<void(const std::vector<std::unique_ptr<TcpClientTest>>&)> fpsAct) {
  const auto turn = [payload = Payload(dataLen)](TcpClientTest& client) {
    client.Receive();
    client.Send(NetCmd::Local, payload);
    client.SendDirect();
  };
  return LoadTest(Driver<TcpClientTest>{ip, port, clientLen, std::move(onInit), std::move(fpsAct), turn});
}

LoadTest NetworkClient::Testing(const std::string& ip, int port, int clientLen, int dataLen) {
  Bytes packet = Wire::FixedFrame(NetCmd::CallRpc, Wire::kDefaultCheckTable, Wire::kMixedHeadBytes, Payload(dataLen));
  return LoadTest([=]() mutable {
    std::vector<std::shared_ptr<Os::Socket>> sockets;
    for (int i = 0; i < clientLen && !Os::StopRequested(); ++i) {
      LoggingErrors([&] { sockets.push_back(ConnectedSocket(Os::SocketKind::Tcp, ip, port, kAnyLocalPort)); });
    }
    while (Os::Sleep(31ms)) {
      std::int32_t uid = kFirstUid;
      for (const auto& socket : sockets) {
        Wire::WriteField(packet, Wire::kHeadBytes, uid++);
        if (socket->Connected()) LoggingErrors([&] { socket->SendAll(packet); });
      }
    }
  });
}

}  // namespace Net::Client
