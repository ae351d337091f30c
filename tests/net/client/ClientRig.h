#pragma once

#include <gmock/gmock.h>

#include "net/client/UdpClient.h"
#include "net/protocol/NetCmd.h"
#include "serialization/converters/NetConvert.h"
#include "support/ServerSandbox.h"
#include "support/WaitUntil.h"
#include "support/WirePeer.h"

namespace Net::Client {

using namespace std::chrono_literals;
using Share::NetCmd;
using Share::Parameters;
using Share::RPCModel;
using testing::ElementsAre;
using Testing::IntegerAt;
using testing::IsEmpty;
using Testing::Pack;
using Testing::PacketOf;
using Testing::RecordOf;
using State = Share::NetworkState;

inline constexpr Os::IpAddress kLoopback = Os::IpAddress::Loopback();

inline Bytes CallOf(const RPCModel& call) { return RecordOf(call.cmd, Share::NetConvert::Serialize(call), 'D'); }
inline Bytes CallOf(const char* name, Parameters pars = {}) { return CallOf({NetCmd::CallRpc, name, std::move(pars)}); }

/// Spares a test the pause of destroying an open client.
template <class Transport>
class Brisk : public Transport {
 public:
  explicit Brisk(bool useMainThread = true) : Transport(useMainThread) {}
  ~Brisk() override { this->Close(/*await=*/false, 0); }
};

/// Makes the test's thread a main thread, with a data folder and a log of its own.
class ClientRig : public testing::Test, public Testing::ServerSandbox {
 protected:
  ClientRig() { Os::MainThreadContext::SetCurrent(context); }
  ~ClientRig() override { Os::MainThreadContext::SetCurrent(nullptr); }

  /// Runs the main loop for `client` until `condition` holds.
  template <class Condition>
  [[nodiscard]] bool Until(ClientBase& client, Condition condition) {
    return Testing::WaitUntil([&] {
      context->RunPosted();
      if (client.UseMainThread) client.FixedUpdate();
      return condition();
    });
  }

  /// Connects, lets `serve` play the server's part, and returns the result.
  bool Connect(
      ClientBase& client, std::uint16_t port, const std::function<void()>& serve = [] {}) {
    std::optional<bool> result;
    client.Connect("127.0.0.1", port, [&](bool connected) { result = connected; });
    serve();
    EXPECT_TRUE(Until(client, [&] { return result.has_value(); }));
    return result.value_or(false);
  }

  /// From now on, `events` lists the per-state events of `client`.
  void RecordEvents(ClientBase& client) {
    for (std::uint8_t value = 0; value <= 11; ++value) {
      client.AddStateHandler(State{value}, [this, value] { events.push_back(State{value}); });
    }
  }

  std::shared_ptr<Os::MainThreadContext> context = std::make_shared<Os::MainThreadContext>();
  std::vector<State> events;
};

/// A UDP socket on which a test plays the server by hand.
class HandServer {
 public:
  explicit HandServer(std::uint16_t port = 0) { socket_.Bind({kLoopback, port}); }

  [[nodiscard]] std::uint16_t Port() const { return socket_.LocalEndPoint().port; }

  /// The next datagram whose first record has that command. Answers go to its sender from then on.
  Bytes Await(std::uint8_t cmd, std::size_t headBytes = 6) {
    Bytes buffer(65536);
    while (socket_.WaitReadable(30s)) {
      const auto datagram = socket_.ReceiveFrom(buffer);
      if (!datagram || datagram->bytes.size() < headBytes + 2 || datagram->bytes[headBytes + 1] != cmd) continue;
      peer = datagram->peer;
      return CopyOf(datagram->bytes);
    }
    throw IoError("The client has not sent command " + std::to_string(cmd));
  }

  /// Passes over the connect frames that earlier sockets have left behind.
  Bytes AwaitConnect(const ClientBase& client) {
    while (true) {
      Bytes request = Await(NetCmd::Connect);
      if (const auto socket = client.Client.Get(); socket && socket->LocalEndPoint().port == peer.port) return request;
    }
  }

  void Admit(const ClientBase& client, std::uint8_t answer = NetCmd::Connect) {
    AwaitConnect(client);
    Send(RecordOf(answer));
  }

  void SendBytes(const Bytes& datagram) { socket_.SendTo(datagram, peer); }
  void Send(const Bytes& body) { SendBytes(PacketOf(body)); }

  Os::EndPoint peer;

 private:
  Os::Socket socket_{Os::SocketKind::Udp};
};

/// A connected client without socket or threads: the test makes its passes and hands it its datagrams.
class BenchClient : public UdpClient {
 public:
  BenchClient() : UdpClient(/*useMainThread=*/true) { Connect(); }
  ~BenchClient() override { Close(/*await=*/false, 0); }

  void ReceiveBytes(const Bytes& datagram) {
    try {
      ResolveBuffer(datagram, /*isTcp=*/false);
    } catch (const std::exception& error) {
      NetworkException(error);
    }
  }
  void Receive(const Bytes& body) { ReceiveBytes(PacketOf(body)); }

  /// Empty both queues.
  std::vector<RPCModel> TakePlain() { return Take(rPCModels); }
  std::vector<RPCModel> TakeReliable() { return Take(rtRPCModels); }

  using UdpClient::CheckRpcHandle;
  using UdpClient::currRto;
  using UdpClient::HeartPass;
  using UdpClient::NetworkFlowHandle;
  using UdpClient::SendOperations;
  using UdpClient::SpillInto;

  std::vector<Bytes> datagrams;

 protected:
  Task ConnectResult(const std::string&, int, int, ConnectCallback) override {
    Connected = true;
    return {};
  }
  void SendByteData(ByteView buffer, bool) override { datagrams.push_back(CopyOf(buffer)); }

 private:
  static std::vector<RPCModel> Take(Wire::ModelQueue& queue) {
    std::vector<RPCModel> models;
    for (RPCModel model; queue.TryDequeue(model);) models.push_back(model);
    return models;
  }
};

class Bench : public ClientRig {
 protected:
  void Tick() {
    context->RunPosted();
    client.FixedUpdate();
  }

  /// For a test to give to `client`, which it outlives.
  ManualClock clock;
  BenchClient client;
};

}  // namespace Net::Client
