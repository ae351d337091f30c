#include "arena/server/GameServer.h"

#include "net/server/NetworkServer.h"
#include "net/server/TcpServer.h"

namespace Arena {
namespace {

/// Fewer than the framework's ten: a datagram costs the system less to send from few cores than from many. At 2,000
/// players each of the two send workers is busy about a quarter of the time, and one pair alone would still carry them.
constexpr int kWorkerPairs = 2;

template <class Base>
std::unique_ptr<Server> Make(const Rules& rules, Reporter report) {
  auto server = std::make_unique<GameServer<Base>>(rules, std::move(report));
  server->BindAddress = Os::IpAddress::Loopback();
  server->MaxThread = kWorkerPairs;
  return server;
}

}  // namespace

std::unique_ptr<Server> MakeServer(Transport transport, const Rules& rules, Reporter report) {
  switch (transport) {
    case Transport::Udp:
      return Make<Server>(rules, std::move(report));
    case Transport::Tcp:
      return Make<Net::Server::TcpServer<Player, Room>>(rules, std::move(report));
    case Transport::Mixed:
      return Make<Net::Server::NetworkServer<Player, Room>>(rules, std::move(report));
  }
  throw ArgumentOutOfRangeError("transport");
}

}  // namespace Arena
