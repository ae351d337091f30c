/*
 * Runs the arena server with real clients over UDP, and in one test with bare TCP peers, to check
 * logins, seats, rooms, settlements and the refilling of lost frames. Clients note the server's
 * calls and collect the operation lists it sends, and the tests wait for these through RunUntil,
 * which also runs the work posted to the main thread. Timing is thus expressed as conditions and
 * not as sleeps. A name belongs to the secret it first logged in with for as long as its match
 * goes on, and most of the seat tests build on that.
 */
#include <gmock/gmock.h>

#include <list>

#include "arena/server/GameServer.h"
#include "net/client/UdpClient.h"
#include "net/protocol/Models.h"
#include "platform/os/MainThreadContext.h"
#include "serialization/converters/NetConvert.h"
#include "support/ServerSandbox.h"
#include "support/UdpProxy.h"
#include "support/WaitUntil.h"
#include "support/WirePeer.h"

namespace Arena {
namespace {

using Net::Component::Command;
using Net::Share::NetCmd;
using Net::Share::Operation;
using Net::Share::OperationList;
using testing::ElementsAre;

/// A real client, which notes the server's calls.
class Peer : public Net::Client::UdpClient {
 public:
  Peer() : UdpClient(/*useMainThread=*/true) {
    AddRpcBufferEvent = [this](const Net::Share::RPCModel& call) {
      // The call is captured by value, since this lambda may run after the handler has returned.
      InvokeContext([this, call] { calls.push_back(call.func); });
    };
  }
  // Closing has to happen here and not only in the base: the handler writes to calls, which is
  // destroyed before the base destructor runs.
  ~Peer() override { Close(/*await=*/false, 0); }

  /// The names of the room that list 0 describes, with "*" after this client's own.
  [[nodiscard]] std::string Room() const {
    // This throws if list 0 has not arrived, so callers first wait until Frame is above 0.
    const Bytes& buffer = Snapshots.at(0).operations.value().at(0).buffer.value();
    std::string names;
    for (const auto& info : Codec::Protobuf::Decode<TolkServer::Models::RoomPlayerInfos>(buffer)._RoomPlayerInfos) {
      names += *info->PlayerName + (info->Identify == Identify.Get() ? "*" : "");
    }
    return names;
  }

  // Looks through the lists received so far for an operation with this command from this seat.
  [[nodiscard]] bool Saw(std::uint8_t cmd, std::uint8_t pid = 0) const {
    return std::ranges::any_of(Snapshots, [&](const OperationList& list) {
      return std::ranges::any_of(list.Entries(), [&](const Operation& o) { return o.Cmd == cmd && o.PID == pid; });
    });
  }

  std::vector<std::string> calls;
};

class GameServerTest : public testing::Test {
 protected:
  GameServerTest() { Os::MainThreadContext::SetCurrent(mainThread_); }
  ~GameServerTest() override { Os::MainThreadContext::SetCurrent(nullptr); }

  void Start(const Rules& rules) {
    server_ = MakeServer(Transport::Udp, rules, [this](const std::string& line) { lastReport_ = line; });
    // Port 0 lets the system choose a free port, which Connect then reads from the server.
    server_->Start(0);
  }

  void RunUntil(const std::function<bool()>& condition) {
    // Posted work runs before each check, so a condition sees its effects. A timeout throws
    // instead of asserting, which also ends the test from inside helpers that must return a Peer.
    if (!Testing::WaitUntil([&] { return mainThread_->RunPosted(), condition(); }))
      throw std::runtime_error("Timed out.");
  }

  Peer& Connect() {
    // The list never moves its elements, so the references handed out stay valid while more peers
    // are added.
    Peer& peer = peers_.emplace_back();
    peer.Connect("127.0.0.1", server_->Port);
    RunUntil([&] { return peer.Connected.load(); });
    return peer;
  }

  /// Returns once the lobby has it: a refusal comes only after all that was sent before.
  Peer& LogIn(const std::string& name) {
    Peer& peer = Connect();
    peer.SendRT("Login", name, "hunter2");
    AwaitHandled(peer);
    return peer;
  }

  void AwaitHandled(Peer& peer) {
    peer.SendRT("Login");
    // A login without parameters is refused, so the answer marks the point up to which the server
    // has worked. It is erased so that later expectations on calls do not see it.
    RunUntil([&] { return std::erase(peer.calls, "Refused") > 0; });
  }

  Testing::ServerSandbox sandbox_;
  std::shared_ptr<Os::MainThreadContext> mainThread_ = std::make_shared<Os::MainThreadContext>();
  // The server's report callback writes here while the test reads. The member stands before the
  // server, so it outlives it; the peers stand last and go first.
  Guarded<std::string> lastReport_;
  std::unique_ptr<Server> server_;
  std::list<Peer> peers_;
};

TEST_F(GameServerTest, OnlyAProperLoginLogsAClientIn) {
  Start({});
  Peer& peer = Connect();
  // A call, raw bytes and an operation from a client that is not logged in get no answer: the
  // count of refusals below matches the bad logins alone.
  peer.SendRT("Hello", "Ada", "hunter2");
  peer.SendRT(Bytes{1, 2, 3});
  peer.AddOperation(Operation());
  // In turn: no secret, a number as the name, an empty name, control characters, and a name of 49
  // letters.
  const std::vector<Boxed> kRefused[] = {BoxAll("Ada"), BoxAll(7, "hunter2"), BoxAll("", "hunter2"),
                                         BoxAll("\x1B[2J", "hunter2"), BoxAll(std::string(49, 'a'), "hunter2")};
  for (const auto& parameters : kRefused) peer.SendRT("Login", parameters);
  RunUntil([&] { return peer.calls.size() == std::size(kRefused); });
  EXPECT_THAT(peer.calls, testing::Each("Refused"));
  EXPECT_EQ(server_->OnlinePlayers(), 0);

  // The refusals do not bar the connection, and a name outside ASCII is accepted.
  peer.SendRT("Login", "阿达", "hunter2");
  RunUntil([&] { return server_->OnlinePlayers() == 1; });
  // The secret must not reach the log, neither from refused logins nor from the accepted one.
  EXPECT_FALSE(sandbox_.log.Has("hunter2"));
}

TEST_F(GameServerTest, FillsRoomsInOrderWithThoseWhoAreStillThere) {
  Start({.players = 2, .computers = 0});
  LogIn("Gone").Close(/*await=*/false, 0);
  // The server must have noticed the departure before A logs in, or the one who left could still
  // be given a seat.
  RunUntil([&] { return server_->OnlinePlayers() == 0; });
  Peer& a = LogIn("A");
  // A second login on the same connection does not rename the player or take another seat, as the
  // rooms below show.
  a.SendRT("Login", "Twice", "");
  AwaitHandled(a);
  Peer &b = LogIn("B"), &c = LogIn("C"), &d = LogIn("D");
  RunUntil([&] { return a.Frame > 0 && b.Frame > 0 && c.Frame > 0 && d.Frame > 0; });
  // Four players fill two rooms in the order of their logins, and both members of a room get the
  // same list of names.
  EXPECT_THAT((std::vector{a.Room(), b.Room(), c.Room(), d.Room()}), ElementsAre("A*B", "AB*", "C*D", "CD*"));

  for (Peer* peer : {&c, &d}) peer->Close(/*await=*/false, 0);
  // With both of its players gone, room 2 ends without a settlement, and room 1 is the one scene
  // left.
  RunUntil([&] { return lastReport_ == "room 2 ends: nobody settled"; });
  EXPECT_EQ(server_->Scenes.Count(), 1);
}

TEST_F(GameServerTest, AMatchOutlivesALeaver) {
  Start({.players = 2, .computers = 0, .frames = 20});
  Peer &a = LogIn("A"), &b = LogIn("B");
  a.Close(/*await=*/false, 0);
  // Nobody sends InitComplete here, yet the match still reaches its settlement after its 20
  // frames.
  RunUntil([&] { return b.Saw(Command::Settlement); });
  b.AddOperation(Operation(Command::Settlement, Bytes{1}));
  RunUntil([&] { return !b.calls.empty(); });
  EXPECT_THAT(b.calls, ElementsAre("MatchOver"));
  // The leaver counts among the players but is not waited for, so one settlement of two is enough.
  EXPECT_EQ(lastReport_.Get(), "room 1 ends: the settlements agree (1 of 2 players)");
  EXPECT_EQ(server_->Scenes.Count(), 0);
}

// As when a client comes back after a loss, on a new connection, while its old one has not yet timed out.
TEST_F(GameServerTest, ASecondLoginOfANameSignsTheFirstOutAndTakesOverItsSeat) {
  Start({.players = 2, .computers = 0});
  Peer &a = LogIn("A"), &b = LogIn("B");
  RunUntil([&] { return a.Frame > 0 && b.Frame > 0; });
  const std::string identity = a.Identify;

  Peer& again = LogIn("A");
  // The old connection is told that it is offline, and the new one gets frames of the match
  // already under way.
  RunUntil([&] { return !a.calls.empty() && again.Frame > 0; });
  EXPECT_THAT(a.calls, ElementsAre("Offline"));
  EXPECT_EQ(again.Identify.Get(), identity);
  EXPECT_EQ(again.Room(), "A*B");
  // The seat changed hands, so there are still two players and not three.
  EXPECT_EQ(server_->OnlinePlayers(), 2);
  EXPECT_TRUE(server_->IsOnline(identity));

  // The battle begins only if the InitComplete of the new connection counts for the seat that it
  // took over.
  for (Peer* peer : {&again, &b}) peer->AddOperation(Operation(Command::InitComplete));
  RunUntil([&] { return b.Saw(Command::StartBattle); });
  again.AddOperation(Operation());
  // The operation reaches B under seat 0, which was A's from the start.
  RunUntil([&] { return b.Saw(0, /*pid=*/0); });
}

// As when a client is started again after a crash later than the server gave its old connection up.
TEST_F(GameServerTest, AClientThatComesBackAfterItsRemovalTakesItsSeatWhileItsMatchGoesOn) {
  Start({.players = 2, .computers = 0, .frames = 20});
  Peer &a = LogIn("A"), &b = LogIn("B");
  RunUntil([&] { return a.Frame > 0 && b.Frame > 0; });
  const std::string identity = a.Identify;
  a.Close(/*await=*/false, 0);
  // The server has now removed A, so what follows is a return to an empty seat and not the
  // take-over of a live connection.
  RunUntil([&] { return server_->OnlinePlayers() == 1; });

  Peer& stranger = Connect();
  // The seat is empty, but its name is still bound to the secret of the first login, so another
  // secret is refused.
  stranger.SendRT("Login", "A", "hunter3");
  RunUntil([&] { return !stranger.calls.empty(); });
  EXPECT_THAT(stranger.calls, ElementsAre("Refused"));
  Peer& again = LogIn("A");
  RunUntil([&] { return again.Frame > 0; });
  EXPECT_EQ(again.Identify.Get(), identity);
  EXPECT_EQ(again.Room(), "A*B");

  // The match waits for the settlement of the seat once more.
  for (Peer* peer : {&again, &b}) peer->AddOperation(Operation(Command::InitComplete));
  // Both clients get here only if the returned one receives the lists of the running match.
  RunUntil([&] { return again.Saw(Command::Settlement) && b.Saw(Command::Settlement); });
  b.AddOperation(Operation(Command::Settlement, Bytes{1}));
  again.AddOperation(Operation(Command::Settlement, Bytes{1}));
  RunUntil([&] { return !again.calls.empty() && !b.calls.empty(); });
  EXPECT_THAT(again.calls, ElementsAre("MatchOver"));
  // Had the seat still counted as abandoned, B's settlement alone would have ended the room with
  // "1 of 2".
  EXPECT_EQ(lastReport_.Get(), "room 1 ends: the settlements agree (2 of 2 players)");

  // Once nobody plays it, the name is free.
  again.Close(/*await=*/false, 0);
  RunUntil([&] { return server_->OnlinePlayers() == 1; });
  Peer& newcomer = Connect();
  newcomer.SendRT("Login", "A", "hunter3");
  // The same name with the other secret, refused during the match, is now accepted.
  RunUntil([&] { return server_->OnlinePlayers() == 2; });
}

TEST_F(GameServerTest, AStrangerCannotTakeTheSeatOfANameThatPlays) {
  Start({.players = 2, .computers = 0, .frames = 20});
  Peer &ada = LogIn("Ada"), &bo = LogIn("Bo");
  RunUntil([&] { return ada.Frame > 0 && bo.Frame > 0; });
  // A wrong secret, an empty one, and the right one in other letter case: the comparison must be
  // exact.
  for (const char* secret : {"hunter3", "", "HUNTER2"}) {
    Peer& stranger = Connect();
    stranger.SendRT("Login", "Ada", secret);
    RunUntil([&] { return !stranger.calls.empty(); });
    EXPECT_THAT(stranger.calls, ElementsAre("Refused"));
    // A refused stranger is not told any identity, least of all that of the seat.
    EXPECT_EQ(stranger.Identify.Get(), "");
  }
  EXPECT_EQ(server_->OnlinePlayers(), 2);

  // The match then runs to its normal end, which shows that the attempts disturbed neither player.
  for (Peer* peer : {&ada, &bo}) peer->AddOperation(Operation(Command::InitComplete));
  RunUntil([&] { return ada.Saw(Command::Settlement) && bo.Saw(Command::Settlement); });
  for (Peer* peer : {&ada, &bo}) peer->AddOperation(Operation(Command::Settlement, Bytes{1}));
  RunUntil([&] { return !ada.calls.empty() && !bo.calls.empty(); });
  EXPECT_THAT(ada.calls, ElementsAre("MatchOver"));
  EXPECT_EQ(lastReport_.Get(), "room 1 ends: the settlements agree (2 of 2 players)");
}

TEST_F(GameServerTest, AClientThatReconnectsAfterALossPlaysOn) {
  Start({.players = 2, .computers = 0});
  // Only A goes through the proxy, so its link can be cut while B stays connected and the server
  // sees no close.
  Testing::UdpProxy cable(server_->Port, Testing::kPerfect, /*seed=*/1);
  Peer& a = peers_.emplace_back();
  a.SetHeartTime(1, 100);
  // What the game does: it logs in again, and the new connection is a client that the server has not seen.
  a.OnReconnectHandle.Add([&] { a.SendRT("Login", "A", ""); });
  a.Connect("127.0.0.1", cable.Port());
  RunUntil([&] { return a.Connected.load(); });
  // The handler above logs in with this same empty secret. With another one the name would be
  // refused after the reconnect.
  a.SendRT("Login", "A", "");
  AwaitHandled(a);
  Peer& b = LogIn("B");
  RunUntil([&] { return a.Frame > 0 && b.Frame > 0; });
  for (Peer* peer : {&a, &b}) peer->AddOperation(Operation(Command::InitComplete));
  RunUntil([&] { return a.Saw(Command::StartBattle) && b.Saw(Command::StartBattle); });

  // Long enough for the client to give the connection up, and far too short for the server to.
  cable.SetLink({.name = "Pulled", .lossPercent = 100});
  RunUntil([&] { return !a.Connected; });
  cable.SetLink(Testing::kPerfect);
  // B's frame tells how far the match has gone without A. To get beyond it, A must receive lists
  // that were sent after its return.
  const auto frameAtReturn = static_cast<std::uint16_t>(b.Frame + 1);
  RunUntil([&] { return a.StateHandle(), a.Frame > frameAtReturn; });
  a.AddOperation(Operation());
  // What A does after the loss still counts for seat 0.
  RunUntil([&] { return b.Saw(0, /*pid=*/0); });
  // The new connection has replaced the old one, which remains neither as a player nor as a client
  // without a login.
  EXPECT_EQ(server_->OnlinePlayers(), 2);
  EXPECT_EQ(server_->UnClientNumber(), 0);
}

// A client that comes back over a stream that its old connection still clogs, or a stranger who knows its secret.
TEST_F(GameServerTest, ATakeOverOfAClientThatNeverReadsHoldsUpNoOneElse) {
  using Testing::WirePeer;
  server_ = MakeServer(Transport::Tcp, {.players = 3}, [](const std::string&) {});
  // Set before Start, so that a single worker serves everyone and any wait on it would hold up all
  // peers.
  server_->MaxThread = 1;
  server_->Start(0);
  const auto logIn = [&](WirePeer& peer, const char* name) {
    const auto call = Net::Share::RPCModel(NetCmd::CallRpc, "Login", BoxAll(name, "hunter2"));
    peer.Send(Testing::RecordOf(NetCmd::CallRpc, Net::Share::NetConvert::Serialize(call), 'D'));
  };
  WirePeer deaf(server_->Port, Os::SocketKind::Tcp), bo(server_->Port, Os::SocketKind::Tcp);
  for (auto [peer, name] : {std::pair{&deaf, "Ada"}, std::pair{&bo, "Bo"}}) {
    logIn(*peer, name);
    // One identity comes on connecting and a second after the login. The later one overwrites uid,
    // and the player is looked up by it below.
    for (int identities = 0; identities < 2; ++identities) {
      peer->uid = Testing::IntegerAt<std::int32_t>(peer->AwaitPayload(NetCmd::Identify), 0);
    }
  }
  const auto former = server_->Players.Find(std::to_string(deaf.uid));
  ASSERT_NE(former, nullptr);
  // 16 MiB for a peer that does not read: the socket buffers take a part, and the rest must pile
  // up in the server beyond 4 MiB.
  for (int times = 0; times < 16; ++times) server_->SendRT(*former, 40, Bytes(1 << 20));
  RunUntil([&] { return former->streamOutbox.UnsentBytes() > (4 << 20); });

  // Everything runs on the one worker, and the old connection is closed once its second of farewell is over.
  WirePeer taker(server_->Port, Os::SocketKind::Tcp);
  ASSERT_TRUE(taker.Await(NetCmd::Identify));
  logIn(taker, "Ada");
  // Bo gets its answer from the same worker that handles the take-over. If the old connection is
  // still open at that point, the worker did not wait for it.
  ASSERT_TRUE(bo.Sync());
  EXPECT_FALSE(former->Client->IsClosed()) << "Bo waited for the farewell";
  ASSERT_TRUE(taker.Await(NetCmd::Identify));
  EXPECT_FALSE(former->Client->IsClosed()) << "the take-over waited for the farewell";
  // The former player loses its place at once, although its connection is closed only later.
  EXPECT_TRUE(former->IsRemoved());
  RunUntil([&] { return former->Client->IsClosed(); });
  EXPECT_EQ(server_->OnlinePlayers(), 2);
}

TEST_F(GameServerTest, AClientCannotCallAnother) {
  Start({.players = 2});
  Peer &a = LogIn("A"), &b = LogIn("B");
  for (const std::uint8_t cmd : {NetCmd::SceneRT, NetCmd::NoticeRT}) a.SendRT(cmd, "MatchOver", false);
  // Once A's refusal is back, the server has handled both calls. B's own refusal then shows that
  // whatever was sent to B before has arrived.
  AwaitHandled(a);
  AwaitHandled(b);
  EXPECT_THAT(b.calls, ElementsAre());
}

TEST_F(GameServerTest, FillsAGapWithTheVeryListsThatItSent) {
  Start({.players = 2});
  Peer &a = LogIn("A"), &b = LogIn("B");
  RunUntil([&] { return a.Frame > 0 && b.Frame > 0; });
  for (Peer* peer : {&a, &b}) peer->AddOperation(Operation(Command::InitComplete));
  RunUntil([&] { return b.Saw(Command::StartBattle); });
  b.AddOperation(Operation());
  // An operation from seat 1 gives the lists some content that the comparison at the end can
  // check.
  RunUntil([&] { return a.Saw(0, /*pid=*/1); });

  // Requests that make no sense are harmless. Then the client forgets all but list 0, and finds the gap by itself.
  a.SendRT("FillFrame", "everything");
  a.SendRT("FillFrame", std::uint16_t{65535});
  AwaitHandled(a);
  const std::uint16_t known = a.Frame;
  // New lists keep coming after the senseless requests, so these harmed neither the match nor the
  // client.
  RunUntil([&] { return a.Frame > known + 1; });
  const auto sent = a.Snapshots;
  // Only list 0 is kept and Frame is set to match, so the next live list lies far ahead and
  // reveals the gap.
  a.Snapshots.resize(1);
  a.Frame = 1;
  // Going a few frames beyond the old length makes sure that the gap is filled. The surplus is cut
  // off, and the encoded lists must equal the first ones byte for byte.
  RunUntil([&] { return a.Frame > sent.size() + 3; });
  a.Snapshots.resize(sent.size());
  EXPECT_EQ(Codec::Protobuf::Encode(a.Snapshots), Codec::Protobuf::Encode(sent));
}

}  // namespace
}  // namespace Arena
