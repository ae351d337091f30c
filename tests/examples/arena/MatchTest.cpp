// Whole matches between separate processes.

#include <malloc.h>
#include <sys/stat.h>

#include <list>

#include "arena/Folders.h"
#include "arena/server/GameServer.h"
#include "examples/arena/ProgramsFixture.h"
#include "support/Descriptors.h"
#include "support/Forger.h"
#include "support/Journal.h"
#include "support/ServerSandbox.h"
#include "support/UdpProxy.h"
#include "support/WirePeer.h"

namespace Arena {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;
using Testing::Process;

constexpr const char* kSayWhenAnInputReturns = R"(
async(function()
  waitUntil(function() return LockStepOperationSystem.Instance ~= nil end)
  local returned = false
  LockStepOperationSystem.Instance.XuLiEvent = function() returned = true end
  waitUntil(function() return returned end)
  Arena.Program.Say("an input has returned")
end)
)";

class ArenaMatch : public ProgramsFixture {
 protected:
  /// The ball begins in the goal in which red scores, so one goal is certain. After it the match is an ordinary one.
  ArenaMatch() {
    Publish("Pitch/Ordinary.prefab", Asset("Pitch/Pitch.prefab"));
    Publish("Pitch/Pitch.prefab", R"({"name": "Pitch", "template": "Pitch/Ordinary.prefab",
                                      "overrides": {"Prefabs/Ball": {"position": [45, 1, 0]}}})");
    Publish("scripts/main.lua", kSayWhenAnInputReturns + Asset("scripts/main.lua"));
  }

  void ExpectAgreement(Process& ada, Process& bo) {
    for (Process* client : {&ada, &bo}) {
      EXPECT_EQ(client->ExitCode(), 0) << client->Output() << client->Errors();
      EXPECT_THAT(client->Output(), HasSubstr("red 1 blue 0  goal"));
      EXPECT_THAT(client->Output(),
                  ContainsRegex("\nmatch over: red [1-9] blue [0-9] frames 240 state [0-9a-f]{16}\n$"));
    }
    EXPECT_EQ(ada.Await("match over"), bo.Await("match over"));
    EXPECT_THAT(ada.Output() + bo.Output(), HasSubstr("an input has returned"));
  }
};

class ArenaTransport : public ArenaMatch, public testing::WithParamInterface<const char*> {};

TEST_P(ArenaTransport, TwoClientsEndInTheSameState) {
  StartServer({"--players", "2", "--computers", "4", "--frames", "240", "--transport", GetParam()});
  Process ada = StartClient("Ada", {"--transport", GetParam()});
  Process bo = StartClient("Bo", {"--transport", GetParam()});
  ExpectAgreement(ada, bo);
  EXPECT_EQ(server_->Await("room 1 ends: "), "the settlements agree (2 of 2 players)");
}

INSTANTIATE_TEST_SUITE_P(Each, ArenaTransport, testing::Values("udp", "tcp", "mixed"),
                         [](const auto& info) { return info.param; });

class ArenaRestart : public ArenaTransport {};

// A client ends when it loses the server, and the phone's system may end it at any time: the player starts it again,
// here after long enough for the server to have given its connection up, with time to spare for a slow start.
TEST_P(ArenaRestart, AClientStartedAgainOnItsDataFolderTakesItsSeatBack) {
  StartServer({"--players", "2", "--computers", "4", "--frames", "750", "--transport", GetParam()});
  const Words transport = {"--transport", GetParam()};
  Process first = StartClient("Ada", transport);
  Process bo = StartClient("Bo", transport);
  first.Await("0:20  red");
  EXPECT_EQ(first.Stop(SIGKILL), 128 + SIGKILL);
  std::this_thread::sleep_for(std::chrono::seconds(3));

  Process again = StartClient("Ada", transport);
  for (Process* client : {&again, &bo}) EXPECT_EQ(client->ExitCode(), 0) << client->Output() << client->Errors();
  EXPECT_EQ(again.Await("match over"), bo.Await("match over"));
  EXPECT_EQ(server_->Await("room 1 ends: "), "the settlements agree (2 of 2 players)");
  EXPECT_THAT(server_->Output(), Not(HasSubstr("room 2")));
}

INSTANTIATE_TEST_SUITE_P(Each, ArenaRestart, testing::Values("udp", "tcp"),
                         [](const auto& info) { return info.param; });

TEST_F(ArenaMatch, SurvivesABadNetworkAndAClientThatStandsStill) {
  StartServer({"--players", "2", "--computers", "4", "--frames", "240"});
  const Testing::UdpProxy proxy(port_, {.name = "Mobile", .lossPercent = 10, .delayMs = 40, .jitterMs = 20},
                                /*seed=*/7);
  const Words throughProxy = {"--host", "localhost", "--port", std::to_string(proxy.Port())};
  Process ada = StartClient("Ada", throughProxy);
  Process bo = StartClient("Bo", throughProxy);

  bo.Await("kick-off");
  bo.Signal(SIGSTOP);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  bo.Signal(SIGCONT);
  ExpectAgreement(ada, bo);
  EXPECT_GT(proxy.Dropped(), 0);
}

TEST_F(ArenaMatch, ASecondMatchInTheSameProcessStartsClean) {
  Publish("scripts/main.lua", R"(
    local session, match = require("session"), require("match")
    AudioManager.Instance:Init()
    session.Connect()
    match.Play()
    match.Play()
    Arena.Program.Succeed())");
  // Each match ends while its goal is being celebrated.
  StartServer({"--players", "1", "--computers", "1", "--frames", "20"});
  Process ada = StartClient("Ada");
  EXPECT_EQ(ada.ExitCode(), 0) << ada.Errors();
  EXPECT_THAT(ada.Output(), ContainsRegex("(.*goal\n.*match over: red 1 blue 0 frames 20 ){2}"));
  EXPECT_EQ(server_->Await("room 2 ends: "), "the settlements agree (1 of 1 players)");
}

/// Strangers who say something useless and then fall silent, without hanging up.
class Flood {
 public:
  Flood(std::uint16_t port, Os::SocketKind kind) {
    for (int number = 0; number < 200; ++number) {
      Testing::WirePeer& stranger = strangers_.emplace_back(port, kind);
      try {
        for (int times = 0; times < 20; ++times) stranger.SendBytes(Nonsense(number, times, kind));
      } catch (const Os::SocketError&) {
        // The server has heard enough.
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  [[nodiscard]] int Descriptors() const { return static_cast<int>(strangers_.size()); }

 private:
  Bytes Nonsense(int number, int times, Os::SocketKind kind) {
    using namespace Testing;
    Bytes noise(1300);
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random_());
    if (number % 4 == 0) return noise;
    if (number % 4 == 1) return PacketOf(RecordOf(Net::Share::NetCmd::CallRpc, noise, 'D'));
    if (number % 4 == 2) return PacketOf(RecordOf(Net::Share::NetCmd::Connect));
    // The beginning of something huge.
    if (kind == Os::SocketKind::Tcp) return times == 0 ? Pack(4'000'000, '\0', '\15') : noise;
    return PacketOf(ChunkOf(/*frame=*/0, static_cast<std::uint16_t>(times), /*count=*/4000, 4000 * 1300, noise));
  }

  std::mt19937 random_{7};
  std::list<Testing::WirePeer> strangers_;
};

/// The shared pool grows under any load, up to its limit, and keeps its threads.
int ThreadsOutsideThePool() {
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::ifstream(task.path() / "comm") >> name;
    count += name.starts_with("Pool") ? 0 : 1;
  }
  return count;
}

class ArenaFlood : public ArenaTransport {};

TEST_P(ArenaFlood, LeavesTheMatchInStepAndNothingBehind) {
  using Testing::ServerSandbox;
  const auto heapBytes = [] { return mallinfo2().uordblks + mallinfo2().hblkhd; };
  const Transport transport = kTransports.at(GetParam());
  StartServer({});  // For the resources alone.
  const ServerSandbox sandbox;
  const auto game = MakeServer(transport, {.frames = 240}, [](const std::string&) {});
  const Words options = {"--transport", GetParam(), "--port", std::to_string(sandbox.StartOnLoopback(*game))};
  const int descriptors = Testing::OpenDescriptors();
  Process ada = StartClient("Ada", options);
  Process bo = StartClient("Bo", options);
  ada.Await("kick-off");
  const int threads = ThreadsOutsideThePool();
  const std::size_t heap = heapBytes();

  const Flood flood(game->Port, transport == Transport::Udp ? Os::SocketKind::Udp : Os::SocketKind::Tcp);
  const auto admitted = [&] {
    const auto all = game->AllClients.Values();
    return std::vector<std::weak_ptr<Player>>(all.begin(), all.end());
  }();
  EXPECT_GT(admitted.size(), 2U);
  ExpectAgreement(ada, bo);

  // Their time to log in is over. One pass must take them all, or a flood could outpace the heartbeat.
  for (const auto& stranger : game->UnClients()) stranger->LastTime = TimePoint::min();
  EXPECT_TRUE(Testing::WaitUntil([&] { return std::ranges::all_of(admitted, &std::weak_ptr<Player>::expired); }));
  EXPECT_TRUE(Testing::WaitUntil([&] { return game->AllClients.Count() + sandbox.SpillFiles() == 0; }));
  EXPECT_TRUE(Testing::WaitUntil([&] { return Testing::OpenDescriptors() == descriptors + flood.Descriptors(); }))
      << Testing::OpenDescriptors() - descriptors - flood.Descriptors() << " more than before";
  EXPECT_LE(ThreadsOutsideThePool(), threads);
  // The buffer pool and this test's log keep a little.
  EXPECT_TRUE(Testing::WaitUntil([&] { return heapBytes() < heap + (8 << 20); })) << heapBytes() - heap;
}

INSTANTIATE_TEST_SUITE_P(Each, ArenaFlood, testing::Values("udp", "tcp"), [](const auto& info) { return info.param; });

// Nothing in a datagram tells who sent it, so a quit may be anyone's.
TEST_F(ArenaMatch, QuitsForgedInThePlayersNamesLeaveTheMatchWholeAndARealQuitStillFreesItsSeat) {
  std::optional<Testing::Forger> forger;
  try {
    forger.emplace();
  } catch (const Os::SocketError& error) {
    GTEST_SKIP() << error.what();
  }
  StartServer({});  // For the resources alone.
  const Testing::ServerSandbox sandbox;
  const auto reports = std::make_shared<Testing::Journal>();
  const auto game = MakeServer(Transport::Udp, {.frames = 240}, [reports](const std::string& line) {
    if (line.find(" ends: ") != std::string::npos) reports->Note(line);
  });
  const Words options = {"--port", std::to_string(sandbox.StartOnLoopback(*game))};
  Process ada = StartClient("Ada", options);
  Process bo = StartClient("Bo", options);
  ada.Await("kick-off");
  bo.Await("kick-off");

  // It paces the forger, so that the server's socket has room for every quit.
  Testing::WirePeer witness(game->Port);
  ASSERT_TRUE(witness.Sync());
  // A forger would try every port; these are the ones that it could harm, and a sweep of the others would reach the
  // sockets of whatever else runs on this host.
  std::vector<std::uint16_t> players;
  for (const auto& player : game->AllClients.Values()) {
    const std::uint16_t port = player->RemotePoint.Get().value().port;
    if (port != witness.socket.LocalEndPoint().port) players.push_back(port);
  }
  ASSERT_EQ(players.size(), 2U);
  const Bytes quit = Testing::PacketOf(Testing::RecordOf(Net::Share::NetCmd::QuitGame));
  constexpr int kQuitsEach = 2'000;
  for (int i = 1; i <= kQuitsEach; ++i) {
    for (const std::uint16_t port : players) forger->Send(port, game->Port, quit);
    if (i % 500 == 0) {
      ASSERT_TRUE(witness.Sync());
    }
  }
  ASSERT_THAT(reports->Take(1, Process::kPatience),
              testing::ElementsAre("room 1 ends: the settlements agree (2 of 2 players)"));
  ExpectAgreement(ada, bo);
  // Each has quit before it ended.
  EXPECT_TRUE(
      Testing::WaitUntil([&] { return game->OnlinePlayers() == 0; }, std::chrono::milliseconds(game->HeartInterval)));
}

using ArenaPrograms = ProgramsFixture;

TEST_F(ArenaPrograms, AClientSaysWhyItCannotPlay) {
  StartServer({});
  ExpectFailure(StartClient("Ada", {"--transport", "tcp", "--port", "1"}), "no server answers at 127.0.0.1:1;");
  ExpectFailure(StartClient("A\tB"), "the server refused the login");
}

TEST_F(ArenaPrograms, AClientKeepsOneSecretInItsDataFolderForItsUserAlone) {
  StartServer({"--players", "1", "--computers", "1", "--frames", "20"});
  const std::filesystem::path file = folder_ / "Ada" / kSecretFile;
  const auto play = [&] {
    Process ada = StartClient("Ada");
    EXPECT_EQ(ada.ExitCode(), 0) << ada.Errors();
    struct stat status {};
    EXPECT_EQ(lstat(file.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0600U);
    std::string secret(AsText(Os::ReadFile(file)));
    EXPECT_THAT(secret, testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_THAT(ada.Output() + ada.Errors(), Not(HasSubstr(secret)));
    return secret;
  };
  const std::string drawn = play();
  EXPECT_EQ(play(), drawn);
  for (const char* damaged : {"", "not a secret", "0123456789abcdef0123456789abcdef0"}) {
    SCOPED_TRACE(damaged);
    Os::ReplaceFile(file, AsBytes(damaged));
    EXPECT_NE(play(), drawn);
  }
}

TEST_F(ArenaPrograms, AnInterruptedClientLeavesAndDoesNotClaimSuccess) {
  StartServer({"--players", "1"});
  Process ada = StartClient("Ada");
  ada.Await("kick-off");
  EXPECT_EQ(ada.Stop(SIGINT), 130) << ada.Errors();
  EXPECT_EQ(server_->Await("room 1 ends: "), "nobody settled");
}

TEST_F(ArenaPrograms, AServerSaysWhyItCannotStart) {
  StartServer({});
  const std::string resourcePort = std::to_string(std::stoi(resources_.substr(resources_.rfind(':') + 1)));
  ExpectFailure(Process({SERVER, "--port", std::to_string(port_)}), "in use");
  ExpectFailure(Process({SERVER, "--port", "0", "--resource-port", resourcePort}), "Cannot serve the resources");
  ExpectFailure(Process({SERVER, "--port", "0", "--resource-tree", folder_ / "none"}), "no resource tree");
  ExpectFailure(Process({SERVER, "--players", "7", "--computers", "4"}), "seats 10");
  ExpectFailure(Process({SERVER, "--frames", "65535"}), "2 to 60000 frames");
}

}  // namespace
}  // namespace Arena
