/*
 * Plays the small game over each transport: logins, calls, requests, synchronized variables,
 * scenes, large messages, limits, restarts and a direct link between two clients. Most tests start
 * from `Join`, act through the guest's client and then take what arrived from its journal, in
 * order. Because a journal hands out its oldest notes first, a stray or doubled answer shows up as
 * a wrong value in the next check. Handlers run on other threads, so results are waited for and
 * not read at once.
 */
#include <fmt/core.h>

#include <random>

#include "Game.h"
#include "net/client/P2PClient.h"
#include "net/wire/CallSiteRpcAdapter.h"
#include "serialization/adapters/SerializeAdapters.h"
#include "support/UdpProxy.h"

namespace Game {
namespace {

using Share::Operation;
using Share::OperationList;
using Share::RPCModel;
using testing::ElementsAre;

constexpr std::uint8_t kDataCmd = 40;

/// Sends messages of 1 byte to 1 MiB in both directions at once, and expects each exactly once and in order.
void ExchangeMessages(AnyServer& server, Guest& guest) {
  // The handler stays on the server after this function returns, so it owns a share of the
  // journal.
  const auto upward = std::make_shared<Testing::Journal>();
  // Size and hash stand for the content, which keeps a failure readable when a message has a
  // mebibyte.
  const auto summary = [](ByteView bytes) {
    return fmt::format("{}:{}", bytes.size(), std::hash<std::string_view>()(AsText(bytes)));
  };
  server.OnRevdBufferHandle.Add([=](Hero&, const RPCModel& model) { upward->Note(summary(model.Payload())); });
  guest.client->OnRevdBufferHandle.Add([=, &guest](const RPCModel& model) {
    // The client's handler sees other commands too, and these must not end up among the messages.
    if (model.cmd == kDataCmd) guest.heard.Note(summary(model.Payload()));
  });

  // The defaults suit a fast machine: a slow one would spend its time on resends, or give the other end up.
  server.RTOMode = guest.client->RTOMode = Share::RTOMode::Fixed;
  server.RTO = guest.client->RTO = 400;
  server.HeartLimit = guest.client->HeartLimit = 250;
  guest.client->MTPS = 8 << 20;

  std::mt19937 random(7);
  std::vector<std::string> sent;
  // With a record head of 6 bytes, 1294 just fills a chunk of 1300 and 1295 needs a second one.
  // The mebibyte takes 807 chunks, and the 2 bytes sent after it must not overtake it.
  for (const std::size_t size : {1, 1294, 1295, 40'000, 1 << 20, 2}) {
    Bytes message(size);
    std::ranges::generate(message, [&] { return static_cast<std::uint8_t>(random()); });
    sent.push_back(summary(message));
    guest.client->SendRT(kDataCmd, message);
    server.SendRT(*server[guest.client->UID], kDataCmd, message);
  }
  // Over the terrible link the mebibyte takes some 8 s, and a loaded machine under a sanitizer several times that.
  constexpr auto kPatience = std::chrono::minutes(2);
  // Comparing whole lists checks the order along with the content.
  EXPECT_EQ(upward->Take(sent.size(), kPatience), sent);
  EXPECT_EQ(guest.heard.Take(sent.size(), kPatience), sent);
  // This round trip comes after all the messages, so a late repeat has had time to show up before
  // the journal is checked for being empty.
  EXPECT_TRUE(guest.IsServed());
  EXPECT_THAT(upward->Take(), testing::IsEmpty());
}

TEST_P(EveryPairing, OnlyTheRightLoginOpensTheDoorAndLeavingClosesIt) {
  server->HeartInterval = 50;
  server->HeartLimit = 250;
  // The restart makes the server run with the heart values set above. It may get another port, so
  // `Port` is read afterwards.
  server->Close();
  server->Start(0);
  Guest& ann = AddGuest();
  ASSERT_TRUE(ann.Connect(server->Port));
  ann.client->SendRT("Login", "Eve", "guess");
  // Sent before any valid login. If it were served, "2" would be the first note and `IsServed`
  // below would not find its 42.
  ann.client->SendRT("Add", 1, 1);
  ASSERT_TRUE(ann.LogIn("Ann"));
  EXPECT_TRUE(ann.IsServed());
  EXPECT_EQ(server->Players["Ann"]->UserID, ann.client->UID);
  // The secret of a login must not be written to the log.
  EXPECT_FALSE(log.Has("sesame"));

  ann.client->Close(/*await=*/false, 0);
  EXPECT_TRUE(WaitUntil([&] { return !server->IsOnline("Ann"); }));
}

TEST_P(EveryPairing, CallsGoBothWaysByNameAndByMaskThroughEachAdapter) {
  using namespace Adapter;
  // The null entry stands for the first round, in which both ends work without an added adapter.
  const std::shared_ptr<Share::IAdapter> adapters[] = {
      nullptr, std::make_shared<SerializeAdapter>(), std::make_shared<SerializeAdapter2>(),
      std::make_shared<SerializeAdapter3>(), std::make_shared<SerializeFastAdapter>()};
  Guest& ann = Join("Ann");
  for (const auto& adapter : adapters) {
    SCOPED_TRACE(&adapter - adapters);
    if (adapter) {
      server->AddAdapter(adapter);
      ann.client->AddAdapter(adapter);
    }
    // Called by number, and 300 + -1 gives 299. That the first parameter equals the mask must not
    // confuse the two.
    ann.client->SendRT(kAddMask, 300, -1);
    ann.client->SendRT("Say", "你好");
    EXPECT_THAT(ann.heard.Take(2), ElementsAre("299", "你好!"));
    // Taken by itself, so that no order is assumed between `Send` and the two calls of `SendRT`.
    ann.client->Send("Add", 1, 2);
    EXPECT_THAT(ann.heard.Take(1), ElementsAre("3"));
  }

  Service service{*server};
  server->AddAdapter(std::make_shared<CallSiteRpcAdapter<Hero>>());
  // The handlers are registered once more, now that the new adapter is in place; the earlier
  // registrations happened before it was added.
  server->AddRpcHandle(&service);
  ann.client->AddAdapter(std::make_shared<CallSiteRpcAdapter<>>());
  ann.client->AddRpcHandle(&ann);
  ann.client->SendRT(kAddMask, 2, 2);
  ann.client->SendRT("Say", "hi");
  EXPECT_THAT(ann.heard.Take(2), ElementsAre("4", "hi!"));
  // `service` lives in this function, so the server has to stop before it goes; `TearDown` would
  // be too late.
  server->Close();
}

TEST_P(EveryPairing, ARequestGetsItsReplyOrItsTimeOut) {
  Guest& ann = Join("Ann");
  // The reply goes to the waiting request and not to `Guest::Sum` as well, or a "3" would come
  // before the "reply 5" below.
  EXPECT_THAT(ann.client->Call("Add", "Sum", BoxAll(1, 2)).get().pars, ElementsAre(Boxed(3)));

  const auto onReply = [&](int sum) { ann.heard.Note(fmt::format("reply {}", sum)); };
  const auto onTimeOut = [&] { ann.heard.Note("time-out"); };
  ann.client->SendRT("Add", "Sum", onReply, 30'000, onTimeOut, BoxAll(2, 3));
  EXPECT_THAT(ann.heard.Take(1), ElementsAre("reply 5"));
  // No method has this name, so no reply can come and only the time-out is noted.
  ann.client->SendRT("Ignored", "Sum", onReply, 20, onTimeOut, BoxAll());
  EXPECT_THAT(ann.heard.Take(1), ElementsAre("time-out"));
}

TEST_P(EveryPairing, VariablesFollowTheirOwner) {
  Guest& ann = Join("Ann");
  ann.client->SendRT(NetCmd::EntityRpc, "Train", 4);
  ann.motto = "Onward";
  // The level starts at 1, "Train" adds 4 on the server, and the 5 comes back to the guest. The
  // motto goes the other way.
  EXPECT_TRUE(WaitUntil([&] { return ann.level == 5 && server->Players["Ann"]->motto == "Onward"; }));
}

TEST_P(EveryPairing, ASceneRelaysTheSameListsToAllItsPlayers) {
  server->ByteCompression = true;
  server->CreateScene("room");
  std::vector<Guest*> guests;
  for (const char* name : {"Ann", "Bob"}) {
    Guest& guest = *guests.emplace_back(&Join(name));
    server->JoinScene(*server->Players[name], "room");
    guest.client->ByteCompression = true;
    guest.client->OperationSyncInThread = true;
    // The frame is noted with the operation, so equal journals mean the same operations in the
    // same order and in the same frames.
    guest.client->OnOperationSync.Add([&guest](const OperationList& list) {
      for (const Operation& operation : list.Entries())
        guest.heard.Note(fmt::format("{} in {}", operation.ToString(), list.frame));
    });
  }
  for (std::uint8_t step = 0; step < 20; ++step) guests[step % 2]->client->AddOperation(Operation(step, step));
  // Larger than the 65'507 bytes that one UDP datagram can hold, so its list cannot travel in a
  // single one.
  guests[0]->client->AddOperation(Operation(99, Bytes(70'000)));

  const auto seen = guests[0]->heard.Take(21);
  EXPECT_EQ(seen.size(), 21U);
  // How the two clients' operations interleave is not fixed, so one guest is compared with the
  // other and not with a written list.
  EXPECT_EQ(guests[1]->heard.Take(21), seen);
}

TEST_P(EveryPairing, MessagesOfAnySizeArriveOnceAndInOrder) { ExchangeMessages(*server, Join("Ann")); }

/// Only a stream has a largest body.
class EveryStream : public EveryPairing {};

// A pointer to a data member serves as the condition here: `std::function` reads it from the
// pairing. That picks Tcp, TcpIocp and Mixed.
INSTANTIATE_TEST_SUITE_P(Over, EveryStream, testing::ValuesIn(PairingsWhere(&Pairing::isStream)),
                         testing::PrintToStringParamName());

TEST_P(EveryStream, CarriesABodyOfTheLargestSizeBothWays) {
  Guest& guest = Join("Ann");
  const auto summary = [](ByteView bytes) {
    return fmt::format("{}:{}", bytes.size(), std::hash<std::string_view>()(AsText(bytes)));
  };
  const auto upward = std::make_shared<Testing::Journal>();
  server->OnRevdBufferHandle.Add([=](Hero&, const RPCModel& model) { upward->Note(summary(model.Payload())); });
  guest.client->OnRevdBufferHandle.Add([=, &guest](const RPCModel& model) {
    if (model.cmd == kDataCmd) guest.heard.Note(summary(model.Payload()));
  });

  const int largest = server->StackBufferSize;
  // Both ends need the same limit, since the same bodies are sent in both directions.
  ASSERT_EQ(largest, guest.client->StackBufferSize);
  std::mt19937 random(7);
  std::vector<std::string> sent;
  // The last two sizes stand right at the limit, one byte below it and exactly on it; both have to
  // pass.
  for (const int bodyBytes : {3'400'000, largest - 1, largest}) {
    Bytes message(static_cast<std::size_t>(bodyBytes) - 6);  // The one record of its packet, after its head.
    std::ranges::generate(message, [&] { return static_cast<std::uint8_t>(random()); });
    sent.push_back(summary(message));
    guest.client->SendRT(kDataCmd, message);
    server->SendRT(*(*server)[guest.client->UID], kDataCmd, message);
  }
  EXPECT_EQ(upward->Take(sent.size()), sent);
  EXPECT_EQ(guest.heard.Take(sent.size()), sent);
  EXPECT_FALSE(log.Has("叠包次数过高"));
  EXPECT_TRUE(guest.IsServed());
}

TEST_P(EveryPairing, TheLimitsTurnDatagramClientsAway) {
  Join("Ann");
  Guest& bob = AddGuest();
  bob.client->OnExceededNumberHandle.Add([&] { bob.heard.Note("queue"); });
  bob.client->OnBlockConnectionHandle.Add([&] { bob.heard.Note("full"); });
  server->OnlineLimit = 1;
  // Ann fills the only place. A datagram client is refused while it connects, but a stream client
  // still gets its connection.
  ASSERT_EQ(bob.Connect(server->Port), GetParam().isStream);
  if (GetParam().isStream) return;

  // The number of players is still at its limit, yet the second attempt reports the queue: the
  // line is looked at before the limit.
  server->LineUp = 0;
  EXPECT_FALSE(bob.Connect(server->Port));
  EXPECT_THAT(bob.heard.Take(2), ElementsAre("full", "queue"));
}

TEST_P(EveryPairing, OneAddressCannotFillTheLineAndAClientThatIsTurnedAwaySaysSo) {
  Join("Ann");
  // An address is held to its share while more than half the line waits.
  server->MaxWaitingPerAddress = 2;
  server->LineUp = 3;
  const auto kind = GetParam().isStream ? Os::SocketKind::Tcp : Os::SocketKind::Udp;
  Testing::WirePeer stranger(server->Port, kind, GetParam().headBytes), other(server->Port, kind, GetParam().headBytes);
  // Both strangers must be in the line before Bob tries, or he could take a place ahead of them.
  ASSERT_TRUE(stranger.Sync() && other.Sync());
  Guest& bob = AddGuest();
  bob.client->OnExceededNumberHandle.Add([&] { bob.heard.Note("queue"); });
  bob.client->OnConnectFailedHandle.Add([&] { bob.heard.Note("no answer"); });
  // Two of three places are taken, which is more than half, and the address has used its share of
  // 2. Bob is refused although the third place is free.
  EXPECT_FALSE(bob.Connect(server->Port));
  EXPECT_THAT(bob.heard.Take(2), ElementsAre("queue", "no answer"));
  EXPECT_EQ(server->UnClientNumber(), 2);

  server->RemoveClient(*(*server)[stranger.socket.LocalEndPoint()]);
  // Now one of three waits, less than half, so the share does not apply and Bob gets in.
  EXPECT_TRUE(bob.Connect(server->Port));
}

/// A crowd of clients is many threads: one datagram pairing and one stream pairing.
class OneDatagramAndOneStream : public EveryPairing {};

INSTANTIATE_TEST_SUITE_P(Over, OneDatagramAndOneStream, testing::ValuesIn(PairingsWhere([](const Pairing& pairing) {
                           // `name` is a plain character pointer, so the views are needed to
                           // compare the text and not the addresses.
                           return pairing.name == std::string_view("Udp") || pairing.name == std::string_view("Tcp");
                         })),
                         testing::PrintToStringParamName());

TEST_P(OneDatagramAndOneStream, ACrowdOfOneAddressThatConnectsAtOnceGetsIn) {
  // A room behind one router, or clients coming back to a restarted server: more than `MaxWaitingPerAddress`.
  constexpr int kCrowd = 100;
  const auto turnedAway = std::make_shared<std::atomic<int>>(0);
  std::vector<Guest*> crowd;
  std::vector<std::shared_ptr<Guarded<std::optional<bool>>>> results;
  // All guests exist before the first one connects, so that the attempts follow each other
  // closely.
  for (int i = 0; i < kCrowd; ++i) crowd.push_back(&AddGuest());
  for (Guest* guest : crowd) {
    auto& result = results.emplace_back(std::make_shared<Guarded<std::optional<bool>>>());
    guest->client->OnExceededNumberHandle.Add([turnedAway] { ++*turnedAway; });
    guest->client->Connect("127.0.0.1", server->Port, [result](bool connected) { *result = connected; });
  }
  // Waits for an answer of either kind; whether it was a success is looked at below.
  ASSERT_TRUE(WaitUntil(
      [&] { return std::ranges::all_of(results, [](const auto& result) { return result->Get().has_value(); }); }));
  // Checked before anyone tries again, so that a refusal in the first rush cannot be hidden by a
  // later success.
  ASSERT_EQ(*turnedAway, 0);
  for (std::size_t i = 0; i < crowd.size(); ++i) {
    // A connect that a busy machine kept from its answer in time is not what this is about.
    if (!results[i]->Get().value()) {
      EXPECT_TRUE(crowd[i]->Connect(server->Port)) << "guest " << i;
    }
  }

  for (std::size_t i = 0; i < crowd.size(); ++i) crowd[i]->client->SendRT("Login", fmt::format("p{}", i), "sesame");
  EXPECT_TRUE(WaitUntil([&] {
    return std::ranges::all_of(crowd, [&](Guest* guest) { return guest->client->Identify.Get().starts_with("p"); });
  }));
  EXPECT_EQ(server->OnlinePlayers(), kCrowd);
  EXPECT_EQ(*turnedAway, 0);
}

TEST_P(EveryPairing, AClientFindsItsWayBackToARestartedServer) {
  Guest& ann = AddGuest();
  ann.client->SetHeartTime(250, 100);
  ASSERT_TRUE(ann.Connect(server->Port) && ann.LogIn("Ann") && ann.IsServed());
  ann.client->OnReconnectHandle.Add([&] {
    // Back to a patient limit, or the new connection would be given up as quickly as the old one
    // was.
    ann.client->HeartLimit = 250;
    ann.heard.Note("back");
  });
  server->Close();
  // Makes the client notice the loss quickly; with the limit of 250 the test would have to sit
  // that out.
  ann.client->HeartLimit = 1;
  // The server must not return before the client has missed it, or there would be no reconnect to
  // see.
  ASSERT_TRUE(WaitUntil([&] { return log.Has("连接中断"); }));
  // The same port as before, because that is where the client looks for the server.
  server->Start(server->Port);

  ASSERT_THAT(ann.heard.Take(1), ElementsAre("back"));
  ASSERT_TRUE(ann.LogIn("Ann"));
  EXPECT_TRUE(ann.IsServed());
}

TEST_P(EveryPairing, AClientFollowsASwitchOrder) {
  AnyServer& other = AddServer();
  other.Start(0);
  Guest& ann = Join("Ann");
  server->SendRT(*server->Players["Ann"], NetCmd::SwitchPort, "", "127.0.0.1", other.Port.load());
  // The client arrives as a stranger, for the second server knows nothing of its login at the
  // first. That is why it logs in again.
  ASSERT_TRUE(WaitUntil([&] { return other.UnClientNumber() > 0 && ann.client->Connected; }));
  ASSERT_TRUE(ann.LogIn("Ann"));
  EXPECT_TRUE(other.IsOnline("Ann"));
  EXPECT_TRUE(ann.IsServed());
}

TEST_P(EveryPairing, BothEndsCloseAndStartAgain) {
  Guest& ann = AddGuest();
  for (int round = 0; round < 3; ++round) {
    // The port is read anew in each round, since starting on 0 may give a different one.
    ASSERT_TRUE(ann.Connect(server->Port) && ann.LogIn("Ann") && ann.IsServed()) << round;
    EXPECT_EQ(server->OnlinePlayers(), 1);
    ann.client->Close(/*await=*/false, 0);
    server->Close();
    server->Start(0);
  }
}

class OverUdp : public Table {
 protected:
  // The tests below need `UdpClient` itself, so they run on the first pairing only.
  void SetUp() override { Open(Pairings().front()); }
};

TEST_F(OverUdp, TwoClientsLearnEachOthersEndPointAndTalkDirectly) {
  Guest& ann = Join("Ann");
  Guest& bob = Join("Bob");
  const auto whereIs = [](Guest& asker, Guest& other) {
    // Shared with the callback, which stays on the client after this lambda has returned.
    const auto point = std::make_shared<Guarded<Os::EndPoint>>();
    asker.client->OnP2PCallback = [point](const Os::EndPoint& found) { *point = found; };
    // Only the UDP client can ask for a peer; with another transport the cast would throw.
    dynamic_cast<Client::UdpClient&>(*asker.client).GetP2P(other.client->UID);
    EXPECT_TRUE(WaitUntil([&] { return point->Get().port != 0; }));
    return point->Get();
  };
  const Os::EndPoint annsPoint = whereIs(bob, ann), bobsPoint = whereIs(ann, bob);
  // From here on no server is left that could carry the messages, so what arrives has come
  // directly.
  server->Close();

  const auto goDirect = [](Guest& guest, const Os::EndPoint& own, const Os::EndPoint& peer) {
    // The old client has to give up its local port first: the new one binds `own.port`, the port
    // that the peer has been told.
    guest.client->Close(/*await=*/false, 0);
    guest.client = std::make_unique<Client::P2PClient>();
    guest.client->RTOMode = Share::RTOMode::Fixed;
    // `Guest::Connect` is bypassed here, so the guest is registered by hand before calls can
    // arrive.
    guest.client->AddRpcHandle(&guest);
    guest.client->Connect(peer.address.ToString(), peer.port, own.port, nullptr);
  };
  goDirect(ann, annsPoint, bobsPoint);
  goDirect(bob, bobsPoint, annsPoint);
  ann.client->SendRT("Note", "hello Bob");
  bob.client->SendRT("Note", "hello Ann");
  // The text comes without the "!" that `Service::Say` adds, since the call runs in the other
  // guest's own `Note`.
  EXPECT_THAT(bob.heard.Take(1), ElementsAre("hello Bob"));
  EXPECT_THAT(ann.heard.Take(1), ElementsAre("hello Ann"));
}

class EveryLink : public OverUdp, public testing::WithParamInterface<Testing::Link> {};

TEST_P(EveryLink, MessagesOfAnySizeArriveOnceAndInOrder) {
  const Testing::UdpProxy proxy(server->Port, GetParam(), /*seed=*/7);
  Guest& ann = AddGuest();
  // Connects to the proxy and not to the server, so the link's faults apply from the first packet,
  // login included.
  ASSERT_TRUE(ann.Connect(proxy.Port()) && ann.LogIn("Ann"));
  ExchangeMessages(*server, ann);
}

INSTANTIATE_TEST_SUITE_P(Through, EveryLink, testing::ValuesIn(Testing::kLinks), testing::PrintToStringParamName());

}  // namespace
}  // namespace Game
