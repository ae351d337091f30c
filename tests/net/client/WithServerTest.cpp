#include <fmt/core.h>

#include <thread>

#include "containers/GlobalConfig.h"
#include "flood/TextLike.h"
#include "net/client/ClientRig.h"
#include "net/client/LoadTestClients.h"
#include "net/client/NetworkClient.h"
#include "net/client/NetworkCondition.h"
#include "net/client/P2PClient.h"
#include "net/client/RawClient.h"
#include "net/protocol/Models.h"
#include "net/protocol/RPCFun.h"
#include "net/server/NetScene.h"
#include "net/server/NetworkServer.h"
#include "net/server/ServerBase.h"
#include "net/server/TcpServer.h"
#include "platform/codec/Gzip.h"
#include "serialization/converters/NetConvert.h"
#include "support/Journal.h"

namespace Net::Client {
namespace {

using Server::NetPlayer;
using Scene = Server::NetScene<NetPlayer>;
using UdpHost = Server::ServerBase<NetPlayer, Scene>;

/// Rings on the receive thread.
struct Doorbell {
  std::function<void()> ring;

  [[nodiscard]] bool IsDestroyed() const { return false; }

  static void Describe(Reflect::TypeBuilder<Doorbell>& type) {
    type.LiveClass("Test.Doorbell")
        .Method(
            "Ring", [](Doorbell& self) { self.ring(); }, Share::Rpc(NetCmd::ThreadRpc));
  }
};

class WithServer : public ClientRig {
 protected:
  /// The base server takes any first record for a login.
  [[nodiscard]] bool LogIn(ClientBase& client, std::uint16_t port) {
    if (!Connect(client, port)) return false;
    client.SendRT(Bytes());
    return Until(client, [&] { return client.UID != 0; });
  }

  /// Starts `server` and logs `client` in, both compressing what they send; `atServer` then notes each record that the
  /// server leaves to its game as "command payload-bytes".
  template <class Host>
  [[nodiscard]] bool LogInCompressing(Host& server, ClientBase& client, Testing::Journal& atServer) {
    server.ByteCompression = true;
    client.ByteCompression = true;
    if (!LogIn(client, StartOnLoopback(server))) return false;
    server.OnRevdBufferHandle.Add([&atServer](NetPlayer&, const RPCModel& model) {
      atServer.Note(fmt::format("{} {}", model.cmd, model.Payload().size()));
    });
    return true;
  }

  /// The client is still in, and nothing that it sent was dropped for what it costs to read.
  template <class Host>
  void ExpectStillIn(ClientBase& client, Host& server) {
    EXPECT_TRUE(client.Connected);
    EXPECT_EQ(server.AllClients.Count(), 1);
    EXPECT_FALSE(log.Has("超出读取限制"));
  }

  /// Closes, connects, sends and waits from each handler that runs on a receive thread.
  template <class Transport, class Host>
  void ReconnectFromEveryHandler();
};

template <class Transport, class Host>
void WithServer::ReconnectFromEveryHandler() {
  Host server;
  const std::uint16_t port = StartOnLoopback(server);
  Brisk<Transport> client;
  client.OperationSyncInThread = true;
  ASSERT_TRUE(LogIn(client, port));

  std::atomic<int> echoes = 0;
  std::mutex mutex;
  std::vector<std::string> done;
  // From a reliable frame of one connection: the echo comes by a reliable frame of the next, on another thread.
  const auto reconnect = [&](const std::string& where) {
    client.Close(/*await=*/false, 0);
    const auto result = std::make_shared<std::atomic<int>>(-1);
    client.UID = 0;
    client.Connect("127.0.0.1", port, [result](bool connected) { *result = connected; });
    bool fine = Testing::WaitUntil([&] { return *result != -1; }, 5s) && *result == 1;
    client.SendRT(Bytes());
    fine = fine && Testing::WaitUntil([&] { return client.UID != 0; }, 5s);
    const int before = echoes;
    client.SendRT(NetCmd::LocalRT, "Echo", 1);
    fine = fine && Testing::WaitUntil([&] { return echoes > before; }, 5s);
    const std::lock_guard lock(mutex);
    done.push_back(where + (fine ? "" : " stuck"));
  };
  client.AddRpcBufferEvent = [&](const RPCModel& model) {
    if (model.func == "Echo") ++echoes;
    if (model.func == "Knock") reconnect("event");
  };
  const auto bell = std::make_shared<Doorbell>();
  bell->ring = [&] { reconnect("method"); };
  client.AddRpcHandle(bell);
  std::atomic<bool> listed = false;
  client.OnOperationSync.Add([&](const Share::OperationList&) {
    if (!listed.exchange(true)) reconnect("list");
  });
  const auto doneUntil = [&](std::size_t count) {
    return Until(client, [&] {
      const std::lock_guard lock(mutex);
      return done.size() >= count;
    });
  };

  client.SendRT(NetCmd::LocalRT, "Knock", 1);
  ASSERT_TRUE(doneUntil(1));
  client.SendRT(NetCmd::LocalRT, "Ring");
  ASSERT_TRUE(doneUntil(2));
  server.CreateScene("room");
  server.JoinScene(*server[client.UID.load()], "room");
  client.AddOperation("Step", {});
  ASSERT_TRUE(doneUntil(3));
  EXPECT_THAT(done, ElementsAre("event", "method", "list"));
}

// Longer than either end lets frames wait: the next frame to deliver may be as long as a frame can be.
TEST_F(WithServer, AFrameLongerThanWhatMayWaitGoesEitherWayAndSoDoesWhatFollowsIt) {
  UdpHost server;
  const std::uint16_t port = StartOnLoopback(server);
  Brisk<UdpClient> client;
  client.MTPS = 64 << 20;  // Bytes a second, so that the client's half takes a second rather than twenty.
  ASSERT_TRUE(LogIn(client, port));
  Bytes large(17 << 20);
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>((i * 2654435761U) >> 24);
  const Bytes small(10, 7);

  std::mutex mutex;
  std::vector<Bytes> atServer;
  std::vector<Bytes> atClient;
  server.OnRevdBufferHandle.Add([&](NetPlayer&, const RPCModel& model) {
    const std::lock_guard lock(mutex);
    atServer.push_back(CopyOf(model.Payload()));
  });
  client.OnRevdBufferHandle.Add([&](const RPCModel& model) { atClient.push_back(CopyOf(model.Payload())); });
  client.SendRT(40, large);
  client.SendRT(41, small);
  const auto player = server[client.UID.load()];
  ASSERT_TRUE(player);
  server.SendRT(*player, std::uint8_t{40}, large);
  server.SendRT(*player, std::uint8_t{41}, small);

  ASSERT_TRUE(Until(client, [&] {
    const std::lock_guard lock(mutex);
    return atServer.size() == 2 && atClient.size() == 2;
  }));
  EXPECT_TRUE(atServer == (std::vector{large, small}));
  EXPECT_TRUE(atClient == (std::vector{large, small}));
  EXPECT_TRUE(client.Connected);
  EXPECT_EQ(server.AllClients.Count(), 1);
}

// Gzip makes each of them a few hundred bytes or less, which the server unpacks within what a client may send.
TEST_F(WithServer, CompressibleTrafficWithinTheClientsOwnLimitsArrives) {
  UdpHost server;
  server.ByteCompression = true;
  const std::uint16_t port = StartOnLoopback(server);
  Brisk<UdpClient> client;
  client.ByteCompression = true;
  // The long frame below goes out at some 30,000 chunks a second, since its chunks gzip to a few dozen bytes each. A
  // server that the sanitizers and a full machine slow down takes them more slowly and drops what its worker's queue
  // cannot hold; resent every 50 ms, the chunks would then fill the queue with copies of themselves. Two seconds give
  // it time to take the first copies.
  client.RTOMode = Share::RTOMode::Fixed;
  client.RTO = 2'000;
  ASSERT_TRUE(LogIn(client, port));
  Testing::Journal atServer;
  server.OnRevdBufferHandle.Add([&](NetPlayer&, const RPCModel& model) {
    atServer.Note(fmt::format("{} {} {}", model.func, model.pars.size(), model.Payload().size()));
  });

  // Each default record takes two bytes of a call, which the client holds to 64 KiB.
  const auto callOf = [](std::size_t players) {
    TolkServer::Models::PlayerInfos infos;
    infos.PlayerInfos_.resize(players);
    return RPCModel(40, "Take", BoxAll(infos));
  };
  const auto sizeOf = [&](std::size_t players) { return Share::NetConvert::Serialize(callOf(players)).size(); };
  const std::size_t most = 30'000 + (65'536 - sizeOf(30'000)) / 2;
  ASSERT_LE(sizeOf(most), 65'536U);
  ASSERT_GT(sizeOf(most) + 2, 65'536U);
  const auto arrival = [&](std::size_t players) { return fmt::format("Take 1 {}", sizeOf(players)); };
  for (const std::size_t players :
       {std::size_t{1}, std::size_t{1'300}, std::size_t{1'400}, std::size_t{10'000}, most}) {
    SCOPED_TRACE(players);
    client.Send(40, "Take", callOf(players).pars);
    EXPECT_THAT(atServer.Take(1), ElementsAre(arrival(players)));
  }

  // The chunks of a frame are gzipped one by one. Under the thread sanitizer, beside the rest of the suite, the frame
  // has taken from 10 s to over a minute.
  constexpr auto kPatience = std::chrono::minutes(3);
  client.SendRT(41, Bytes(17 << 20));
  EXPECT_THAT(atServer.Take(1, kPatience), ElementsAre(fmt::format(" 0 {}", 17 << 20)));

  // A burst of the largest bodies, as many as the burst holds.
  for (int i = 0; i < 5; ++i) client.Send(40, "Take", callOf(most).pars);
  client.Send(42, Bytes(65'507));
  std::vector<std::string> burst(5, arrival(most));
  burst.emplace_back(" 0 65507");
  EXPECT_EQ(atServer.Take(burst.size(), kPatience), burst);
  ExpectStillIn(client, server);
}

// Each a datagram of its own, of about 9.9 KB gzipped: nine bursts of eight and three of twelve, and a hundred as fast
// as the server takes them, ten at a time.
TEST_F(WithServer, APlayerWithinTheClientsOwnLimitsStaysInAtAnyRateOfCompressibleRecords) {
  Testing::Journal atServer;
  UdpHost server;
  Brisk<UdpClient> client;
  ASSERT_TRUE(LogInCompressing(server, client, atServer));
  const Bytes text = Flood::TextLike(60'000);
  ASSERT_LT(Codec::Gzip(text).size(), 12'000U);

  for (const auto& [perBurst, bursts] : {std::pair{8, 9}, std::pair{12, 3}, std::pair{10, 10}}) {
    SCOPED_TRACE(perBurst);
    for (int burst = 0; burst < bursts; ++burst) {
      for (int i = 0; i < perBurst; ++i) client.Send(40, text);
      EXPECT_EQ(atServer.Take(perBurst), std::vector<std::string>(perBurst, "40 60000"));
    }
  }
  for (int i = 0; i < 100; ++i) client.SendRT(41, text);
  EXPECT_EQ(atServer.Take(100), std::vector<std::string>(100, "41 60000"));
  ExpectStillIn(client, server);
}

TEST_F(WithServer, AStreamClientsCompressibleBodiesArriveWholeAtTheirPace) {
  // Over a stream a pass sends its reliable records in one packet, gzipped whole: far more than a datagram holds.
  Testing::Journal atServer;
  Server::TcpServer<NetPlayer, Scene> server;
  Brisk<TcpClient> client;
  ASSERT_TRUE(LogInCompressing(server, client, atServer));

  std::vector<std::string> sent;
  for (int i = 0; i < 4; ++i) {
    client.SendRT(static_cast<std::uint8_t>(41 + i), Bytes(2 << 20));
    sent.push_back(fmt::format("{} {}", 41 + i, 2 << 20));
  }
  client.SendRT(45, Bytes(10));
  sent.emplace_back("45 10");
  EXPECT_EQ(atServer.Take(sent.size()), sent);
  ExpectStillIn(client, server);
}

TEST_F(WithServer, AHandlerOnTheReceiveThreadMayCloseConnectSendAndWait) {
  ReconnectFromEveryHandler<UdpClient, UdpHost>();
}

TEST_F(WithServer, AHandlerOnTheStreamsThreadMayCloseConnectSendAndWait) {
  ReconnectFromEveryHandler<TcpClient, Server::TcpServer<NetPlayer, Scene>>();
}

TEST_F(WithServer, APeerToPeerConnectNeedsNoPeerButRaisesItsErrors) {
  const HandServer silent;
  Brisk<P2PClient> peer;
  EXPECT_THROW(peer.Connect("127.0.0.1", 1, silent.Port(), nullptr), Os::SocketError);
  peer.Close(false, 0);
  peer.Connect(Os::EndPoint{kLoopback, silent.Port()});
  EXPECT_TRUE(Until(peer, [&] { return peer.NetworkState() == State::Connected; }));
}

TEST_F(WithServer, TheRawClientSpeaksOrdinaryUdpOrSaysWhyItCannot) {
  UdpHost server;
  Brisk<RawClient> client;
  Bytes echo;
  client.OnRevdBufferHandle.Add([&](const RPCModel& model) { echo = model.Buffer(); });
  if (!LogIn(client, StartOnLoopback(server))) {
    EXPECT_THROW(Os::Socket(Os::SocketKind::RawUdp), Os::SocketError);
    EXPECT_TRUE(log.Has("[Error] 连接错误:"));
    GTEST_SKIP() << "Raw sockets need a privilege that this process lacks.";
  }
  client.SendRT(NetCmd::LocalRT, Bytes(5000, 7));
  EXPECT_TRUE(Until(client, [&] { return echo == Bytes(5000, 7); }));
  client.Close(false, 0);
  EXPECT_TRUE(Testing::WaitUntil([&] { return server.OnlinePlayers() == 0 && log.Has("断开连接"); }));
}

TEST_F(WithServer, TheDelayMeterMeasuresSlowRepliesWholeOnTheClientsClock) {
  UdpHost server;
  ManualClock clock;
  NetworkCondition meter;
  std::optional<int> shown;
  meter.ShowFPS = [&](const std::string& text, int frames, int delayMs) {
    EXPECT_EQ(text, fmt::format("FPS:{}  {}ms", frames, delayMs));
    shown = delayMs;
  };
  Brisk<UdpClient> client;
  client.clock = &clock;
  ASSERT_TRUE(LogIn(client, StartOnLoopback(server)));
  std::atomic<Duration> roundTrip{};
  std::atomic<bool> awaited = false;
  // On the receive thread, before the reply reaches the meter. When a second has passed, the meter's next tick, which
  // takes the frames counted, comes first.
  client.AddRpcBufferEvent = [&](const RPCModel& model) {
    if (model.func != "NetworkDelay" || !awaited.exchange(false)) return;
    meter.Update();
    clock.Advance(roundTrip);
    if (roundTrip.load() >= 1s) {
      EXPECT_TRUE(Testing::WaitUntil([&] { return meter.frame == 0; }));
    }
  };

  meter.Start(client);
  for (const auto trip : {400ms, 1200ms, 2500ms}) {
    SCOPED_TRACE(trip.count());
    shown.reset();
    roundTrip = trip;
    awaited = true;
    clock.Advance(1s);
    ASSERT_TRUE(Until(client, [&] { return shown.has_value(); }));
    EXPECT_NEAR(*shown, trip.count(), 0.15 * trip.count());
  }
}

TEST_F(Bench, TheDelayMeterSendsNoProbeWhileOneIsOutUntilItIsGivenUp) {
  client.clock = &clock;
  NetworkCondition meter;
  std::vector<int> frames;
  const auto probesUntil = [&](std::size_t count) {
    return Testing::WaitUntil([&] {
      for (const RPCModel& model : client.TakePlain()) frames.push_back(model.pars.at(0).Get<int>());
      return frames.size() >= count;
    });
  };
  meter.Start(client);
  for (int frame = 0; frame < 3; ++frame) meter.Update();
  clock.Advance(1s);
  ASSERT_TRUE(probesUntil(1));
  for (auto out = 1s; out <= NetworkCondition::kLostAfter; out += 1s) clock.Advance(1s);
  ASSERT_TRUE(probesUntil(2));
  EXPECT_EQ(frames.size(), 2);
  EXPECT_EQ(frames[0], 3);

  clock.Advance(300ms);
  meter.NetworkDelay(0);
  clock.Advance(200ms);
  meter.NetworkDelay(0);  // Came twice.
  EXPECT_EQ(meter.delayTime, 300);
}

/// Steps the delay meter's clock by half seconds, and sees each second through: the meter takes the frames counted once
/// it has dealt with its second.
class Meter : public Bench {
 protected:
  Meter() { client.clock = &clock; }

  void Step() {
    const bool endsSecond = (clock.Now().time_since_epoch() + 500ms) % 1s == 0s;
    if (endsSecond) meter.Update();
    clock.Advance(500ms);
    if (endsSecond) {
      ASSERT_TRUE(Testing::WaitUntil([&] { return meter.frame == 0; }));
    }
  }

  /// Echoes each probe as the server does, `roundTrip` after it was sent.
  void Echo(Duration roundTrip) {
    for (const RPCModel& probe : client.TakePlain()) echoes.emplace_back(clock.Now() + roundTrip, probe);
    std::erase_if(echoes, [&](const auto& echo) {
      if (echo.first > clock.Now()) return false;
      client.Receive(CallOf(echo.second));
      return true;
    });
    Tick();
  }

  NetworkCondition meter;
  std::vector<std::pair<TimePoint, RPCModel>> echoes;
};

TEST_F(Meter, AwaitsOnlyAProbeThatWentOutOnTheConnectionAtHand) {
  std::vector<int> shown;
  meter.ShowFPS = [&](const std::string&, int, int delayMs) { shown.push_back(delayMs); };
  const auto echoedFor = [&](int halves) {
    for (int half = 0; half < halves; ++half) {
      Step();
      Echo(500ms);
    }
  };
  client.Connected = false;
  meter.Start(client);
  Step();
  Step();  // The first second ends before the server has admitted the client.
  client.Connected = true;
  echoedFor(3);

  Step();
  ASSERT_THAT(client.TakePlain(), testing::SizeIs(1)) << "the probe that the lost connection takes with it";
  client.Connected = false;
  Step();
  Step();
  client.Connected = true;  // Found again within the second.
  echoedFor(3);
  EXPECT_THAT(shown, ElementsAre(500, 500));
}

TEST_F(Meter, TimesEachReplyAgainstItsOwnProbe) {
  std::vector<int> shown;
  meter.ShowFPS = [&](const std::string&, int, int delayMs) { shown.push_back(delayMs); };
  meter.Start(client);
  while (clock.Now() < TimePoint(20s)) {
    Step();
    Echo(5500ms);
  }
  // The first probe is given up after five seconds, and its reply still counts when it comes half a second later.
  EXPECT_THAT(shown, ElementsAre(5500, 5500, 5500));
}

TEST_F(WithServer, AConnectAfterACloseOnTheReceiveThreadLeavesAConnectedClient) {
  UdpHost server;
  const std::uint16_t port = StartOnLoopback(server);
  Brisk<UdpClient> client;
  RecordEvents(client);
  std::atomic<bool> knocked = false;
  client.AddRpcBufferEvent = [&](const RPCModel& model) {
    if (model.func != "Knock") return;
    knocked = true;
    client.Close(/*await=*/false, 0);
  };

  ASSERT_TRUE(LogIn(client, port));
  int wrong = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    knocked = false;
    client.Send(NetCmd::Local, "Knock", round);
    // Without a pause, since a close takes well under a millisecond; the connect then meets it at any of its steps.
    for (const auto deadline = std::chrono::steady_clock::now() + 30s; !knocked || client.Connected;) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline);
      std::this_thread::yield();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(50 * (round % 13)));

    std::optional<bool> result;
    std::size_t reported = 0;
    client.Connect("127.0.0.1", port, [&](bool connected) {
      result = connected;
      reported = events.size();
    });
    ASSERT_TRUE(Until(client, [&] { return result.has_value(); }));
    const auto eventsAfter = [&] { return std::vector<State>(events.begin() + reported, events.end()); };
    const bool announced = Until(client, [&] { return !eventsAfter().empty(); });
    const bool whole = *result && announced && ClientBase::Instance == &client && Config::GlobalConfig::ThreadPoolRun &&
                       client.NetworkState() == State::Connected && eventsAfter() == std::vector{State::Connected};
    if (!whole) {
      ++wrong;
      client.Close(/*await=*/false, 0);
      ASSERT_TRUE(Connect(client, port));
    }
    client.UID = 0;
    client.SendRT(Bytes());
    ASSERT_TRUE(Until(client, [&] { return client.UID != 0; }));
  }
  EXPECT_EQ(wrong, 0);
}

/// Runs a driver until each of its clients has been answered by `server`, and stops it.
template <class TestClient, class Host, class Driver>
void RunDriver(Host& server, int clientCount, FunctionRef<bool(const TestClient&)> isServed, Driver driver) {
  std::atomic<int> prepared = 0;
  std::atomic<bool> served = false;
  LoadTest test = driver(
      "127.0.0.1", Testing::ServerSandbox::StartOnLoopback(server), clientCount, 100, [&](TestClient&) { ++prepared; },
      [&](const auto& clients) { served = std::ranges::all_of(clients, [&](auto& one) { return isServed(*one); }); });
  EXPECT_TRUE(Testing::WaitUntil([&] { return served.load(); }));
  EXPECT_EQ(prepared, clientCount);
  EXPECT_EQ(server.OnlinePlayers(), clientCount);
  server.SetHeartTime(5, 10);
  test.Cancel();
  EXPECT_TRUE(Testing::WaitUntil([&] { return server.OnlinePlayers() == 0; }));
}

TEST_F(WithServer, TheUdpLoadTestRunsUntilCancelled) {
  UdpHost server;
  const auto isServed = [](const UdpClientTest& client) {
    return client.sendNum() > 0 && client.ToString() == fmt::format("uid:{} conv:True", client.UID.load());
  };
  RunDriver<UdpClientTest>(server, 120, isServed, [](auto... values) { return UdpClient::Testing(values...); });
}

TEST_F(WithServer, TheTcpLoadTestRunsUntilCancelled) {
  Server::TcpServer<NetPlayer, Scene> server;
  const auto isServed = [](const TcpClient::TcpClientTest& client) {
    return client.fps > 0 && client.revdSize() > 100;
  };
  RunDriver<TcpClient::TcpClientTest>(server, 60, isServed,
                                      [](auto... values) { return TcpClient::Testing(values...); });
}

TEST_F(WithServer, TheMixedLoadTestRunsUntilCancelled) {
  Server::NetworkServer<NetPlayer, Scene> server;
  server.SetHeartTime(5, 50);
  LoadTest test = NetworkClient::Testing("127.0.0.1", StartOnLoopback(server), 10, 100);
  EXPECT_TRUE(Testing::WaitUntil([&] { return server.OnlinePlayers() == 10; }));
  test.Cancel();
  EXPECT_TRUE(Testing::WaitUntil([&] { return server.OnlinePlayers() == 0; }));
}

}  // namespace
}  // namespace Net::Client
