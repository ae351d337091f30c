#include <mutex>
#include <numeric>
#include <thread>

#include "net/client/ClientRig.h"
#include "net/server/NetScene.h"
#include "net/server/ServerBase.h"
#include "support/UdpProxy.h"

namespace Net::Client {
namespace {

using Server::NetPlayer;
using UdpHost = Server::ServerBase<NetPlayer, Server::NetScene<NetPlayer>>;

/// A chunk of reliable frame 0, which carries the identity.
bool IsIdentity(std::span<const std::uint8_t> datagram) {
  return datagram.size() >= 28 && datagram[6] == 'J' && datagram[7] == NetCmd::ReliableTransport &&
         IntegerAt<std::uint32_t>(datagram, 24) == 0;
}

bool IsPing(std::span<const std::uint8_t> datagram) {
  return datagram.size() > 7 && datagram[6] == 'J' && datagram[7] == NetCmd::Ping;
}

class Newcomer : public ClientRig, public testing::WithParamInterface<std::uint8_t> {};
INSTANTIATE_TEST_SUITE_P(Relayed, Newcomer, testing::Values(NetCmd::NoticeRT, NetCmd::SceneRT, NetCmd::LocalRT),
                         [](const auto& info) { return "Command" + std::to_string(info.param); });

// B relays to A (or A to itself, for LocalRT) from the moment that the server lists A, while A's identity is lost
// once and the pings that would prove its address are lost until half the relays have gone: A has answered nothing
// yet, and gets every relay all the same, once it does.
TEST_P(Newcomer, GetsEveryReliableRelayFromTheMomentThatItIsListedAlsoWhenItsIdentityIsLost) {
  const std::uint8_t cmd = GetParam();
  UdpHost server;
  const std::uint16_t port = StartOnLoopback(server);
  Testing::UdpProxy proxy(port, Testing::kPerfect, /*seed=*/1);
  std::atomic<bool> isIdentityLost = false;
  std::atomic<int> relaysSent = 0;
  constexpr int kRelays = 40;
  proxy.SetFilter([&](std::uint16_t, std::span<const std::uint8_t> datagram) {
    if (IsPing(datagram) && relaysSent < kRelays / 2) return true;
    return IsIdentity(datagram) && !isIdentityLost.exchange(true);
  });

  Brisk<UdpClient> a;
  Brisk<UdpClient> b;
  std::mutex mutex;
  std::vector<int> taken;
  a.AddRpcBufferEvent = [&](const RPCModel& model) {
    const std::lock_guard lock(mutex);
    if (model.func == "Take") taken.push_back(model.pars.at(0).As<int>());
  };
  const auto pump = [&] {
    context->RunPosted();
    a.FixedUpdate();
    b.FixedUpdate();
  };
  ASSERT_TRUE(Connect(b, port));
  b.SendRT(Bytes());
  ASSERT_TRUE(Until(b, [&] { return b.UID != 0; }));
  ASSERT_TRUE(Connect(a, proxy.Port()));
  a.SendRT(Bytes());
  ASSERT_TRUE(Testing::WaitUntil([&] { return server.OnlinePlayers() == 2; }));

  ClientBase& sender = cmd == NetCmd::LocalRT ? static_cast<ClientBase&>(a) : b;
  const std::string filler(190, 'x');
  for (int i = 0; i < kRelays; ++i) {
    sender.SendRT(cmd, "Take", i, filler);
    ++relaysSent;
    std::this_thread::sleep_for(5ms);
    pump();
  }
  EXPECT_TRUE(Testing::WaitUntil([&] {
    pump();
    const std::lock_guard lock(mutex);
    return taken.size() >= kRelays;
  }));
  EXPECT_TRUE(isIdentityLost);
  EXPECT_NE(a.UID, 0);
  EXPECT_EQ(server.OnlinePlayers(), 2);
  for (const auto& player : server.AllClients.Values()) EXPECT_TRUE(player->HasAnswered());
  std::vector<int> expected(kRelays);
  std::iota(expected.begin(), expected.end(), 0);
  const std::lock_guard lock(mutex);
  EXPECT_EQ(taken, expected) << "The log: " << testing::PrintToString(log.Lines());
}

}  // namespace
}  // namespace Net::Client
