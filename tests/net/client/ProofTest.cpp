/*
 * Logs four UDP clients in to one server, each through a proxy that spoils the link, and waits
 * until the server counts every player as having answered. The test parameter pairs a link with an
 * RTOMode, which is set on the server and on its clients alike.
 */
#include <deque>

#include "net/client/ClientRig.h"
#include "net/server/NetScene.h"
#include "net/server/ServerBase.h"
#include "support/UdpProxy.h"

namespace Net::Client {
namespace {

using Server::NetPlayer;
using UdpHost = Server::ServerBase<NetPlayer, Server::NetScene<NetPlayer>>;

struct Proving {
  const char* name;
  Testing::Link link;
  Share::RTOMode mode;

  // GoogleTest names each case by this output, so a name must be unique and made of letters,
  // digits and underscores.
  friend void PrintTo(const Proving& proving, std::ostream* out) { *out << proving.name; }
};

class Proof : public ClientRig, public testing::WithParamInterface<Proving> {};
INSTANTIATE_TEST_SUITE_P(Through, Proof,
                         testing::Values(Proving{"Lossy", Testing::kLossy, Share::RTOMode::Variable},
                                         Proving{"Terrible", Testing::kTerrible, Share::RTOMode::Variable},
                                         Proving{"TerribleWithoutPings", Testing::kTerrible, Share::RTOMode::Fixed}),
                         testing::PrintToStringParamName());

// Clients that log in through a lossy link: each address is proven by the echo of one of the server's probes, which
// go while it is not, also where neither end sends pings.
TEST_P(Proof, AClientThatLogsInIsProvenByTheEchoOfAProbe) {
  const Proving& proving = GetParam();
  UdpHost server;
  server.RTOMode = proving.mode;
  const std::uint16_t port = StartOnLoopback(server);
  constexpr int kClients = 4;
  // A deque leaves its elements in place as it grows, so they need not be movable. The proxies are
  // declared first, so the clients are destroyed before the links they use.
  std::deque<Testing::UdpProxy> proxies;
  std::deque<Brisk<UdpClient>> clients;
  for (int seed = 1; seed <= kClients; ++seed) {
    Testing::UdpProxy& proxy = proxies.emplace_back(port, proving.link, seed);
    Brisk<UdpClient>& client = clients.emplace_back();
    client.RTOMode = proving.mode;
    ASSERT_TRUE(Connect(client, proxy.Port()));
    client.SendRT(Bytes());
  }
  EXPECT_TRUE(Testing::WaitUntil([&] {
    const auto players = server.AllClients.Values();
    // The count has to be compared too, since all_of holds for an empty list.
    return std::ssize(players) == kClients &&
           std::ranges::all_of(players, [](const auto& player) { return player->HasAnswered(); });
  }));
}

}  // namespace
}  // namespace Net::Client
