/*
 * Provides the table that the transport tests play at: it makes servers and guests for a pairing,
 * opens them on loopback and checks at the end that nothing is left over. A guest's call runs in
 * `Service`, whose answer comes back as a call to the guest and lands in its journal, from which
 * the test takes it. `Open` has to come first, since it picks the factories and takes the counts
 * that `TearDown` compares with.
 */
#include "Game.h"

#include <algorithm>
#include <fstream>

#include "net/client/NetworkClient.h"
#include "net/client/RawClient.h"
#include "net/client/TcpClient.h"
#include "net/client/UdpClient.h"
#include "net/protocol/RPCFun.h"
#include "net/server/NetworkServer.h"
#include "net/server/RawServer.h"
#include "net/server/TcpServer.h"
#include "net/server/UdpServer.h"
#include "serialization/BufferPool.h"
#include "support/Descriptors.h"

namespace Game {
namespace {

using Share::Rpc;
using Share::VarSync;

template <class Transport>
class Doorkeeper : public Transport {
 public:
  // Closes while this part of the object still exists; in the base's destructor a late request
  // would no longer reach the override below.
  ~Doorkeeper() override { this->Close(); }

 private:
  // The number of parameters is checked before the second is read. The name becomes `playerID`,
  // under which the tests find the player in `Players`.
  bool OnUnClientRequest(Hero& client, const Share::RPCModel& model) override {
    if (model.func != "Login" || model.pars.size() != 2 || model.pars[1] != Boxed("sesame")) return false;
    client.playerID = model.pars[0].ToString();
    return true;
  }
};

template <template <class...> class Transport>
std::unique_ptr<AnyServer> MakeServer() {
  return std::make_unique<Doorkeeper<Transport<Hero, Room>>>();
}

template <class Transport>
std::unique_ptr<Client::ClientBase> MakeClient() {
  return std::make_unique<Transport>();
}

/// The shared pool keeps its threads for the life of the process.
int ThreadsOutsideThePool() {
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    // A thread that ends between the listing and the reading has no name left to read and is not
    // counted.
    if (std::ifstream(task.path() / "comm") >> name && !name.starts_with("Pool")) ++count;
  }
  return count;
}

bool MayOpenRawSockets() try {
  const Os::Socket socket(Os::SocketKind::RawUdp);
  return true;
} catch (const Os::SocketError&) {
  return false;
}

}  // namespace

const std::vector<Pairing>& Pairings() {
  using namespace Client;
  using namespace Server;
  // Lives until the process ends, so `Table` may keep a pointer to an entry. `OverUdp` takes the
  // front one, so plain UDP has to stay first.
  static const std::vector<Pairing> pairings = {
      {"Udp", MakeServer<UdpServerIOCP>, MakeClient<UdpClient>},
      {"PollingUdp", MakeServer<UdpServer>, MakeClient<UdpClient>},
      {"Tcp", MakeServer<TcpServer>, MakeClient<TcpClient>, /*isStream=*/true},
      {"TcpIocp", MakeServer<TcpServerIOCP>, MakeClient<TcpClient>, /*isStream=*/true},
      {"Mixed", MakeServer<NetworkServer>, MakeClient<NetworkClient>, /*isStream=*/true, /*headBytes=*/10},
      {.name = "Raw", .makeServer = MakeServer<RawServer>, .makeClient = MakeClient<RawClient>, .isRaw = true},
  };
  return pairings;
}

std::vector<Pairing> PairingsWhere(const std::function<bool(const Pairing&)>& holds) {
  std::vector<Pairing> chosen;
  std::ranges::copy_if(Pairings(), std::back_inserter(chosen), holds);
  return chosen;
}

// Covers the `EveryPairing` tests of the other sources too. A suite derived from it needs an
// instantiation of its own.
INSTANTIATE_TEST_SUITE_P(Over, EveryPairing, testing::ValuesIn(Pairings()), testing::PrintToStringParamName());

void Hero::Describe(Reflect::TypeBuilder<Hero>& type) {
  type.LiveClass("Game.Hero")
      .Method("Train", &Hero::Train, Rpc())
      .Field("level", &Hero::level, VarSync{.id = 1})
      .Field("motto", &Hero::motto, VarSync{.id = 2, .passive = true});
}

// `SafeCall` puts the calling `Hero` in front of the parameters that were sent: "Add" with 20 and
// 22 becomes `Add(caller, 20, 22)`.
void Service::Describe(Reflect::TypeBuilder<Service>& type) {
  type.LiveClass("Game.Service")
      .Method("Add", &Service::Add, Rpc(NetCmd::SafeCall, kAddMask))
      .Method("Say", &Service::Say, Rpc(NetCmd::SafeCall));
}

// The ids match those of `Hero`, and the passive sides are swapped: `level` flows from server to
// guest, `motto` from guest to server.
void Guest::Describe(Reflect::TypeBuilder<Guest>& type) {
  type.LiveClass("Game.Guest")
      .Method("Sum", &Guest::Sum, Rpc())
      .Method("Note", &Guest::Note, Rpc(NetCmd::CallRpc, kNoteMask))
      .Field("level", &Guest::level, VarSync{.id = 1, .passive = true})
      .Field("motto", &Guest::motto, VarSync{.id = 2});
}

bool Guest::Connect(std::uint16_t port) {
  // Shared with the callback, which may still come after the wait has given up and this method has
  // returned.
  const auto result = std::make_shared<Guarded<std::optional<bool>>>();
  client->AddRpcHandle(this);
  client->Connect("127.0.0.1", port, [result](bool connected) { *result = connected; });
  return WaitUntil([&] { return result->Get().has_value(); }) && result->Get().value();
}

bool Guest::LogIn(const std::string& name) {
  // Cleared first, or a second login under the same name would be taken for done before its answer
  // came.
  client->Identify = "";
  client->SendRT("Login", name, "sesame");
  return WaitUntil([&] { return client->Identify == name; });
}

bool Guest::IsServed() {
  client->SendRT("Add", 20, 22);
  // Takes the next note, whatever it is, so an answer left over from earlier makes this false.
  return heard.Take(1) == std::vector<std::string>{"42"};
}

void Table::Open(const Pairing& pairing) {
  // Skipping returns before `pairing_` is set, which tells `TearDown` that there is nothing to
  // close or compare.
  if (pairing.isRaw && !MayOpenRawSockets()) GTEST_SKIP() << "Raw sockets need the CAP_NET_RAW privilege.";
  pairing_ = &pairing;
  (void)Share::BufferPool::Take();  // Starts the pool's sweep, which stays.
  threadsBefore_ = ThreadsOutsideThePool();
  descriptorsBefore_ = Testing::OpenDescriptors();
  server = &AddServer();
  server->Start(0);
}

void Table::TearDown() {
  if (pairing_ == nullptr) return;
  for (Guest& guest : guests_) guest.client->Close(/*await=*/false, 0);
  guests_.clear();
  servers_.clear();
  // Threads may take a moment to end, so this waits; the descriptors are compared only afterwards.
  EXPECT_TRUE(WaitUntil([&] { return ThreadsOutsideThePool() <= threadsBefore_; }));
  EXPECT_EQ(Testing::OpenDescriptors(), descriptorsBefore_);
  EXPECT_EQ(SpillFiles(), 0);
  if (HasFailure()) std::ranges::copy(log.Lines(), std::ostream_iterator<std::string>(std::cout, "\n"));
}

AnyServer& Table::AddServer() {
  AnyServer& added = *servers_.emplace_back(pairing_->makeServer());
  added.Name += std::to_string(servers_.size());
  added.BindAddress = Os::IpAddress::Loopback();
  added.MaxThread = 2;
  // The server keeps the address of the service and the service refers to the server, so both sit
  // in lists, whose elements do not move.
  added.AddRpcHandle(&services_.emplace_back(Service{added}));
  return added;
}

Guest& Table::AddGuest() {
  Guest& guest = guests_.emplace_back();
  guest.client = pairing_->makeClient();
  return guest;
}

Guest& Table::Join(const std::string& name) {
  Guest& guest = AddGuest();
  // Throws instead of returning a failure, which ends the test at once and lets callers use the
  // guest unchecked.
  if (!guest.Connect(server->Port) || !guest.LogIn(name)) throw Error(name + " could not join.");
  return guest;
}

}  // namespace Game
