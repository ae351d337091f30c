/*
 * Runs the example duel server on loopback and plays against it with real UDP clients, after a
 * first test that holds the example's sources against the page that quotes them. The clients are
 * made for a main thread, so a test installs a `MainThreadContext` and waits through its
 * `runUntil`, which runs the posted work before it looks at the condition. Where two fighters
 * meet, they join one after the other, because the order of joining decides the `PID` that is
 * looked for later.
 */
#include <gmock/gmock.h>

#include "duel/DuelServer.h"
#include "net/client/UdpClient.h"
#include "platform/os/File.h"
#include "support/ServerSandbox.h"
#include "support/UdpProxy.h"
#include "support/WaitUntil.h"

namespace Duel {
namespace {

using Testing::WaitUntil;

std::string TextOf(const std::string& path) { return std::string(AsText(Os::ReadFile(SOURCE_FOLDER "/" + path))); }

TEST(DuelExample, IsWhatItsPageShows) {
  const std::string page = TextOf("docs/server.md");
  for (const std::string file : {"DuelServer.h", "main.cpp", "CMakeLists.txt"}) {
    // The closing fence has to follow the file's last byte, so an excerpt that stops early fails
    // as well as one that differs.
    EXPECT_NE(page.find(TextOf("examples/duel/" + file) + "```"), std::string::npos) << file;
  }
}

TEST(DuelExample, BothFightersGetEveryListEvenWhenSomeAreLost) {
  const Testing::ServerSandbox sandbox;
  DuelServer server;
  // Set before anyone joins, so that the lists take the unreliable way from the first frame and
  // the proxy's losses hit them.
  server.CreateScene("ring")->SendOperationReliable = false;
  const Testing::UdpProxy proxy(sandbox.StartOnLoopback(server), {.name = "Lossy", .lossPercent = 20}, /*seed=*/7);

  const auto mainThread = std::make_shared<Os::MainThreadContext>();
  Os::MainThreadContext::SetCurrent(mainThread);
  Net::Client::UdpClient ann(/*useMainThread=*/true), bob(/*useMainThread=*/true);
  const auto runUntil = [&](auto condition) { return WaitUntil([&] { return mainThread->RunPosted(), condition(); }); };
  for (auto* client : {&ann, &bob}) {
    client->Connect("127.0.0.1", proxy.Port());
    ASSERT_TRUE(runUntil([&] { return client->Connected.load(); }));
    client->SendRT("Login", client == &ann ? "Ann" : "Bob", "sesame");
    client->SendRT("Join", "ring");
    // Ann has to be in before Bob starts: numbers count from 0, so Bob gets `PID` 1, which
    // `sawBobsMove` looks for.
    ASSERT_TRUE(runUntil([&] { return server["ring"]->SceneNumber() == (client == &ann ? 1 : 2); }));
  }

  bob.AddOperation(Operation(7));
  const auto sawBobsMove = [](const OperationList& list) {
    return !list.Entries().empty() && list.Entries()[0].PID == 1;
  };
  for (auto* client : {&ann, &bob}) {
    // If a list is one datagram and a fifth are lost, 30 in a row arrive only about once in 800
    // tries (0.8 to the power of 30). The count of exactly one also catches a move that is handed
    // out twice.
    ASSERT_TRUE(
        runUntil([&] { return client->Frame > 30 && std::ranges::count_if(client->Snapshots, sawBobsMove) == 1; }));
    // Index and frame agree only if there is no gap, no repeat and no swap since frame 0.
    for (std::size_t i = 0; i < client->Snapshots.size(); ++i) ASSERT_EQ(client->Snapshots[i].frame, i);
  }
  // Shows that lists really went missing; without it the test could pass on a lucky run.
  EXPECT_TRUE(sandbox.log.Has("帧错误"));

  server.RemoveClient(*server.Players["Ann"]);
  EXPECT_FALSE(server.IsHasScene("ring"));
  for (auto* client : {&ann, &bob}) client->Close(/*await=*/false, 0);
  Os::MainThreadContext::SetCurrent(nullptr);
}

TEST(DuelExample, OnlyALaterLoginWithTheSameSecretTakesOverTheSeat) {
  const Testing::ServerSandbox sandbox;
  DuelServer server;
  const std::uint16_t port = sandbox.StartOnLoopback(server);
  const auto mainThread = std::make_shared<Os::MainThreadContext>();
  Os::MainThreadContext::SetCurrent(mainThread);
  Net::Client::UdpClient ann(/*useMainThread=*/true), bob(/*useMainThread=*/true), stranger(/*useMainThread=*/true),
      annAgain(/*useMainThread=*/true);
  const auto runUntil = [&](auto condition) { return WaitUntil([&] { return mainThread->RunPosted(), condition(); }); };
  for (auto* client : {&ann, &bob, &stranger, &annAgain}) {
    client->Connect("127.0.0.1", port);
    ASSERT_TRUE(runUntil([&] { return client->Connected.load(); }));
  }
  for (auto* client : {&ann, &bob}) {
    client->SendRT("Login", client == &ann ? "Ann" : "Bob", client == &ann ? "sesame" : "");
    client->SendRT("Join", "ring");
    // The scene comes into being with the first "Join", so its existence is checked before it is
    // looked up.
    ASSERT_TRUE(runUntil(
        [&] { return server.IsHasScene("ring") && server["ring"]->SceneNumber() == (client == &ann ? 1 : 2); }));
  }
  const auto annsRecord = server.Players["Ann"];

  std::vector<std::string> refusals;
  stranger.AddRpcBufferEvent = [&](const RPCModel& call) {
    // The call is copied into the inner lambda, which may run after the handler has returned and
    // its reference is gone.
    if (call.func == "Refused") stranger.InvokeContext([&, call] { refusals.push_back(call.pars.at(0).ToString()); });
  };
  for (const char* secret : {"Sesame", "", "sesame "}) stranger.SendRT("Login", "Ann", secret);
  ASSERT_TRUE(runUntil([&] { return refusals.size() == 3; }));
  EXPECT_THAT(refusals, testing::Each("another client plays under this name"));
  EXPECT_EQ(server.Players["Ann"], annsRecord);
  EXPECT_EQ(stranger.Identify.Get(), "");
  EXPECT_EQ(server["ring"]->SceneNumber(), 2);

  annAgain.SendRT("Login", "Ann", "sesame");
  // The new client has sent no "Join", so a frame that reaches it shows that the login alone gave
  // it Ann's seat.
  ASSERT_TRUE(runUntil([&] { return annAgain.Frame > 0; }));
  ann.Close(/*await=*/false, 0);
  bob.AddOperation(Operation(7));
  const auto sawBobsMove = [](const OperationList& list) {
    return !list.Entries().empty() && list.Entries()[0].PID == 1;
  };
  EXPECT_TRUE(runUntil([&] { return std::ranges::any_of(annAgain.Snapshots, sawBobsMove); }));
  // The old record is dropped while the name stays online and both counts stay at 2: the player
  // was replaced, not added.
  EXPECT_TRUE(annsRecord->IsRemoved());
  EXPECT_TRUE(server.IsOnline("Ann"));
  EXPECT_EQ(server.OnlinePlayers(), 2);
  EXPECT_EQ(server["ring"]->SceneNumber(), 2);

  for (auto* client : {&bob, &stranger, &annAgain}) client->Close(/*await=*/false, 0);
  Os::MainThreadContext::SetCurrent(nullptr);
}

// As whoever copies the duel finds out what its login is.
TEST(DuelExample, RefusesALoginOfTheWrongShapeWithTheReason) {
  const Testing::ServerSandbox sandbox;
  DuelServer server;
  const std::uint16_t port = sandbox.StartOnLoopback(server);
  const auto mainThread = std::make_shared<Os::MainThreadContext>();
  Os::MainThreadContext::SetCurrent(mainThread);
  Net::Client::UdpClient ann(/*useMainThread=*/true);
  const auto runUntil = [&](auto condition) { return WaitUntil([&] { return mainThread->RunPosted(), condition(); }); };
  ann.Connect("127.0.0.1", port);
  ASSERT_TRUE(runUntil([&] { return ann.Connected.load(); }));
  std::vector<std::string> refusals;
  ann.AddRpcBufferEvent = [&](const RPCModel& call) {
    if (call.func == "Refused") ann.InvokeContext([&, call] { refusals.push_back(call.pars.at(0).ToString()); });
  };

  // One text too few, one too many, a number in place of the secret, and nothing at all: four
  // calls, four refusals.
  ann.SendRT("Login", "Ann");
  ann.SendRT("Login", "Ann", "sesame", "again");
  ann.SendRT("Login", "Ann", 7);
  ann.SendRT("Login");
  ASSERT_TRUE(runUntil([&] { return refusals.size() == 4; }));
  EXPECT_THAT(refusals, testing::Each("a login is a name and a secret, two texts"));
  EXPECT_FALSE(server.IsOnline("Ann"));

  // The same connection still gets in, so a refusal does not cost the client its connection.
  ann.SendRT("Login", "Ann", "sesame");
  EXPECT_TRUE(runUntil([&] { return ann.Identify.Get() == "Ann"; }));
  ann.Close(/*await=*/false, 0);
  Os::MainThreadContext::SetCurrent(nullptr);
}

}  // namespace
}  // namespace Duel
