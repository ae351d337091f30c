/*
 * Runs real clients over loopback against a HandServer whose replies each test writes by hand, to
 * check how connections open, close, break, resume and move, and how timers behave. The fixture
 * hooks its client up to record state events, state changes and received buffers. That client
 * reports to the main thread, which is the test's own, so reports arrive while Until or RunPosted
 * runs; a test can hold them back by waiting in another way. The TimerList test at the end needs
 * no client: it moves a manual clock and reads a trace string.
 */
#include "containers/GlobalConfig.h"
#include "net/client/ClientRig.h"
#include "net/client/EventSystem.h"
#include "net/client/ListenerAdapter.h"
#include "net/client/TimerList.h"
#include "support/Descriptors.h"
#include "support/Hex.h"

namespace Net::Client {
namespace {

using Testing::ToHex;

class Connection : public ClientRig {
 protected:
  Connection() {
    RecordEvents(client);
    client.RTOMode = Share::RTOMode::Fixed;  // No pings, so that a test sees only what it causes.
    client.StateChangeEvent = [this](State state) { changes.push_back(state); };
    client.OnRevdBufferHandle.Add([this](const RPCModel& model) { received.push_back(model.Buffer()); });
  }

  bool Join() {
    return Connect(client, server.Port(), [&] { server.Admit(client); });
  }
  bool UntilEvent(State state) {
    // Looks at the latest event only, so a state that another one follows within the same pass of
    // the main loop goes unnoticed.
    return Until(client, [&] { return !events.empty() && events.back() == state; });
  }

  HandServer server;
  std::vector<State> changes;
  std::vector<Bytes> received;
  // Declared last so that it is destroyed first: its handlers write to the members above and to
  // the base's events.
  Brisk<UdpClient> client;
};

TEST_F(Connection, OpensAndClosesAndLeavesNothingBehind) {
  client.AddAdapter(std::make_shared<Adapter::ListenerAdapter>());
  // Taken while the server's socket is open and the client has none, so each round must come back
  // to exactly this number.
  const int descriptors = Testing::OpenDescriptors();
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(Connect(client, server.Port(), [&] {
      EXPECT_EQ(ToHex(server.AwaitConnect(client)), "06 00 00 00 00 0D 4A 15 00 00 00 00");
      server.SendBytes({1});  // Any reply that is no refusal will do.
    }));
    EXPECT_EQ(ClientBase::Instance, &client);
    EXPECT_TRUE(Config::GlobalConfig::ThreadPoolRun);
    EXPECT_THAT(client.ThreadKeys(), ElementsAre("CheckRpcHandle", "HeartHandle", "NetworkFlowHandle", "ReceiveHandle",
                                                 "SendHandle", "VarSyncHandler"));
    // Waiting for the acknowledgement proves that the receiving and sending threads have really
    // worked before the close.
    server.Send(Pack(Testing::ChunkOf(1, 0, 1, 6, RecordOf(40))));
    server.Await(NetCmd::ReliableCallback);

    client.Close(/*await=*/false, 0);
    EXPECT_EQ(ToHex(server.Await(NetCmd::QuitGame)), "06 00 00 00 00 0D 4A 0B 00 00 00 00");
    EXPECT_EQ(ClientBase::Instance, nullptr);
    EXPECT_FALSE(Config::GlobalConfig::ThreadPoolRun);
    EXPECT_THAT(client.ThreadKeys(), IsEmpty());
    EXPECT_EQ(Testing::OpenDescriptors(), descriptors);
    ASSERT_TRUE(UntilEvent(State::ConnectClosed));
  }
  EXPECT_THAT(events, ElementsAre(State::Connected, State::ConnectClosed, State::Connected, State::ConnectClosed));
  EXPECT_EQ(changes, events);
  EXPECT_EQ(log.Count("[Log] 客户端关闭了连接"), 2);
  EXPECT_EQ(EntriesOf(folder.Path()), 1) << "one spill file serves every connection";
  EXPECT_TRUE(Testing::WaitUntil([] { return EntriesOf("/proc/self/task") <= 2; })) << "a sanitizer has one of its own";
}

TEST_F(Connection, ARefusalRaisesItsOwnEventBeforeTheFailure) {
  for (const auto& [cmd, reason] : {std::pair{13, State::ExceededNumber}, {14, State::BlockConnection}}) {
    EXPECT_FALSE(Connect(client, server.Port(), [&, answer = cmd] { server.Admit(client, answer); }));
    // The exchange empties the list, so the second refusal is judged without the events of the
    // first.
    EXPECT_THAT(std::exchange(events, {}), ElementsAre(reason, State::ConnectFailed));
    EXPECT_EQ(client.Client, nullptr);
    client.Close(false, 0);
  }
  EXPECT_EQ(log.Count("[Error] 服务器尚未开启或连接IP端口错误!"), 2);
}

TEST_F(Connection, AHandshakeOutlastsAPortThatIsNotOpenYet) {
  std::optional<HandServer> late(std::in_place);
  const std::uint16_t port = late->Port();
  // Binding and letting go yields a port number that was free a moment ago and on which nobody
  // listens now.
  late.reset();
  std::atomic<int> frames = 0;
  client.OnNetworkDataTraffic.Add([&](int packets, int, int, int, int, int, int) { frames += packets; });
  EXPECT_TRUE(Connect(client, port, [&] {
    // Asks for a traffic report at each poll and adds up its packets. Two of them mean that the
    // client went on sending after its first frame found the port closed.
    ASSERT_TRUE(Testing::WaitUntil([&] { return client.OnNetworkFlowHandle(), frames >= 2; }));
    late.emplace(port).Admit(client);
  }));
  client.Close(false, 0);
}

TEST_F(Connection, FailsAtOnceWithoutASocketAndAfterFiveSecondsWithoutAnAnswer) {
  std::optional<bool> result;
  // The server's socket already holds the last port given, so the client cannot bind it as its
  // own. The callback must run inside the call, since the result is read without a pass of the
  // main loop.
  EXPECT_FALSE(client.Connect("127.0.0.1", 6666, server.Port(), [&](bool connected) { result = connected; }).valid());
  EXPECT_EQ(result, false);
  EXPECT_TRUE(log.Has("[Error] 连接错误:"));
  client.Close(false, 0);

  const TimePoint start = Clock::Steady().Now();
  // Nothing is served here, so the server's socket takes the connect frames and stays silent.
  EXPECT_FALSE(Connect(client, server.Port()));
  EXPECT_GE(Clock::Steady().Now() - start, 5s);
}

TEST_F(Connection, ASecondConnectIsRefusedAndAnOvertakenOneOnlyReportsFalse) {
  std::vector<bool> results;
  const auto record = [&](bool connected) { results.push_back(connected); };
  const auto first = client.Connect("127.0.0.1", server.Port(), record);
  EXPECT_FALSE(client.Connect(record).valid());
  EXPECT_TRUE(log.Has("连接服务器中,请稍等..."));
  server.Admit(client);
  first.wait();  // It has succeeded, and its report is waiting for the main thread.

  client.Close(false, 0);
  HandServer other;
  EXPECT_TRUE(Connect(client, other.Port(), [&] { other.Admit(client); }));
  context->RunPosted();
  // One entry for three calls: the overtaken attempt reports false although its handshake
  // succeeded, and the refused call reports nothing.
  EXPECT_THAT(results, ElementsAre(false));
  EXPECT_THAT(changes, ElementsAre(State::ConnectClosed, State::Connected));
  EXPECT_TRUE(client.Connected);
}

TEST_F(Connection, WithoutAMainThreadEachEventComesOnceFromItsOwnThread) {
  Os::MainThreadContext::SetCurrent(nullptr);
  std::atomic<int> connected = 0;
  std::atomic<bool> closed = false;
  // Declared after the two atomics that its handlers write, so that it is destroyed, and its
  // threads end, before they do.
  Brisk<UdpClient> alone(/*useMainThread=*/false);
  alone.OnConnectFailedHandle.Add([&] { alone.Connect(); });
  // A call from another thread adds 100 and a repeated one adds 1 more, so the final comparison
  // with 1 catches both.
  alone.OnConnectedHandle.Add([&] { connected += Os::CurrentThreadName() == "UpdateHandle" ? 1 : 100; });
  alone.OnRevdBufferHandle.Add([&](const RPCModel& model) {
    EXPECT_EQ(model.cmd, 40) << "what follows a close is not dispatched";
    alone.Close(false, 0);
    closed = true;
  });

  alone.Connect("127.0.0.1", server.Port());
  server.Admit(alone, NetCmd::BlockConnection);
  ASSERT_TRUE(Testing::WaitUntil([&] { return log.Count("Client == null") == 2; }));
  server.Admit(alone);
  ASSERT_TRUE(Testing::WaitUntil([&] { return connected > 0; }));
  // Both records travel in one datagram, and the handler closes the client during the first, so 41
  // is already at hand when it must be dropped.
  server.Send(Pack(RecordOf(40), RecordOf(41)));
  ASSERT_TRUE(Testing::WaitUntil([&] { return closed.load(); }));
  EXPECT_EQ(connected, 1);
}

TEST_F(Connection, AReconnectionStartsTheChannelAfresh) {
  ASSERT_TRUE(Join());
  client.SendRT(Bytes{1});
  server.Await(NetCmd::ReliableTransport);
  server.Send(Testing::ChunkOf(0, 0, 1, 7, RecordOf(40, {1})));
  // Frame 1 is missing, so frame 2 has to wait. If the held 99 survived the reconnection, it would
  // turn up in place of the new frame 2 below.
  server.Send(Testing::ChunkOf(2, 0, 1, 7, RecordOf(40, {99})));
  ASSERT_TRUE(Until(client, [&] { return !received.empty(); }));
  // Cleared by hand so that the check after the reconnection can see it being set again.
  client.IsFillFrame = false;

  client.SetHeartTime(1, 20);
  ASSERT_TRUE(UntilEvent(State::ConnectLost));
  EXPECT_TRUE(Testing::WaitUntil([&] { return log.Has("[Error] 连接中断！"); }));
  server.AwaitConnect(client);
  // Relaxed before the reply goes out; with the short times still in force, the new connection
  // could be lost again while the test works.
  client.SetHeartTime(200, 1000);
  server.Send(RecordOf(NetCmd::Connect));
  ASSERT_TRUE(UntilEvent(State::Reconnect));
  EXPECT_TRUE(client.IsFillFrame);

  client.SendRT(Bytes{2});
  const Bytes chunk = server.Await(NetCmd::ReliableTransport);
  // The frame number is back at 0 although the first connection had used it for Bytes{1}; the last
  // byte, 2, shows that this is the new message and not a repeat of the old one.
  EXPECT_EQ(IntegerAt<std::uint32_t>(chunk, 24), 0u);
  EXPECT_EQ(chunk.back(), 2);
  for (std::uint8_t frame = 0; frame < 3; ++frame) server.Send(Testing::ChunkOf(frame, 0, 1, 7, RecordOf(40, {frame})));
  ASSERT_TRUE(Until(client, [&] { return received.size() == 4; }));
  EXPECT_THAT(received, ElementsAre(Bytes{1}, Bytes{0}, Bytes{1}, Bytes{2}));
}

TEST_F(Connection, TenFailedAttemptsCloseTheClient) {
  ASSERT_TRUE(Join());
  const auto first = client.Client.Get();
  client.SetHeartTime(0, 5);
  // A socket other than the first means that a reconnection attempt is under way, which the first
  // refusal below can answer.
  ASSERT_TRUE(Testing::WaitUntil([&] { return !client.Connected && client.Client != first; }));
  for (int attempt = 1; attempt <= 10; ++attempt) {
    server.Admit(client, NetCmd::BlockConnection);
    // Each refusal must add exactly one line, either a retry or the final failure, so the sum
    // keeps step with the attempts.
    ASSERT_TRUE(
        Until(client, [&] { return log.Count("尝试重连:") + log.Count("连接失败!请检查网络是否异常") == attempt; }));
  }
  EXPECT_TRUE(log.Has("尝试重连:9..."));
  EXPECT_EQ(client.NetworkState(), State::ConnectClosed);
  EXPECT_THAT(client.ThreadKeys(), IsEmpty());
}

TEST_F(Connection, ASocketErrorLosesTheConnectionAndADisposedSocketClosesTheClient) {
  std::optional<HandServer> doomed(std::in_place);
  ASSERT_TRUE(Connect(client, doomed->Port(), [&] { doomed->Admit(client); }));
  doomed.reset();
  // Sends at every poll because a datagram to a closed port succeeds at first; the error comes
  // back with a later socket call.
  EXPECT_TRUE(Until(client, [&] { return client.Send(Bytes{1}), log.Has("[Error] 连接中断!"); }));
  EXPECT_EQ(client.NetworkState(), State::ConnectLost);
  client.Close(false, 0);

  ASSERT_TRUE(Join());
  // Closes the socket underneath the client, which must end in ConnectClosed and not in
  // ConnectLost as above.
  client.Client.Get()->Close();
  EXPECT_TRUE(Until(client, [&] { return log.Has("[Error] 客户端已被释放!"); }));
  EXPECT_EQ(client.NetworkState(), State::ConnectClosed);
}

TEST_F(Connection, FollowsASwitchOrderUnlessItsPortIsOfAnotherType) {
  HandServer other;
  ASSERT_TRUE(Join());
  // The port is boxed as an int, not as a std::uint16_t. The condition never holds, so Until can
  // only leave by the exception that dispatching the order throws into the main loop.
  server.Send(CallOf({NetCmd::SwitchPort, "", {"127.0.0.1", int{other.Port()}}}));
  EXPECT_THROW((void)Until(client, [] { return false; }), InvalidCastError);
  EXPECT_TRUE(client.Connected);

  server.Send(CallOf({NetCmd::SwitchPort, "", {"127.0.0.1", other.Port()}}));
  ASSERT_TRUE(Until(client, [&] { return client.port == other.Port(); }));
  server.Await(NetCmd::QuitGame);
  other.Admit(client);
  EXPECT_TRUE(Until(client, [&] { return log.Count("成功连接服务器...") == 2; }));
}

TEST_F(Connection, DiscoveryDecodesTheServersAnswer) {
  struct Seeker : Brisk<UdpClient> {
    // Closes while the override below still applies; after this body, virtual calls would reach
    // the base's BroadcastSend.
    ~Seeker() override { CloseForGood(); }
    void BroadcastSend(Os::Socket& socket, const Os::EndPoint& target) override {
      EXPECT_EQ(target.address, Os::IpAddress::Broadcast());
      // Keeps the port but swaps the broadcast address for loopback, where the server is bound.
      UdpClient::BroadcastSend(socket, {kLoopback, target.port});
    }
  } seeker;
  std::optional<std::pair<bool, std::string>> answer;
  const auto search = [&] {
    answer.reset();
    seeker.Broadcast(server.Port(), [&](bool found, const std::string& text) { answer = {found, text}; });
    EXPECT_EQ(ToHex(server.Await(NetCmd::Broadcast)), "06 00 00 00 00 0D 4A 14 00 00 00 00");
  };

  search();
  // A bare answer without a packet head: "1.2" in UTF-16, low byte first.
  server.SendBytes({'1', 0, '.', 0, '2', 0});
  ASSERT_TRUE(Until(seeker, [&] { return answer.has_value(); }));
  EXPECT_EQ(answer, std::pair(true, std::string("1.2")));

  search();
  // The search is still unanswered, so closing has to report it as not found and not leave its
  // caller waiting.
  seeker.Close(false, 0);
  ASSERT_TRUE(Until(seeker, [&] { return answer.has_value(); }));
  EXPECT_FALSE(answer->first);
}

TEST_F(Connection, PingServerReachesLoopback) {
  try {
    EXPECT_TRUE(ClientBase::PingServer("127.0.0.1"));
  } catch (const Os::SocketError& error) {
    // Ping sockets may need a privilege that the test's user lacks; only that error skips the
    // test.
    if (!error.IsPermissionDenied()) throw;
    GTEST_SKIP() << error.what();
  }
}

TEST_F(Connection, TimersRunAgainAfterAClose) {
  std::atomic<int> runs = 0;
  // Each round adds 1 from the event due now and 4 from the repeating one, which stops itself by
  // returning true. The second round shows that timers still run after a close.
  for (const int expected : {5, 10}) {
    Event::EventSystem::RemoveEvent(Event::EventSystem::AddEvent(60'000, [&] { runs += 100; }));
    Event::EventSystem::AddEvent(DateTime::Now(), [&] { ++runs; });
    Event::EventSystem::AddEvent(
        1, [&, left = 4](const Boxed& step) mutable { return runs += step.Get<int>(), --left == 0; }, 1);
    EXPECT_TRUE(Testing::WaitUntil([&] { return runs == expected; }));
    client.Close(/*await=*/true, 20);
  }
}

TEST(TimerList, RunsRepeatsAndDropsActionsInOrder) {
  const Testing::LogCapture log;
  ManualClock clock;
  Event::TimerList timers(clock);
  std::string trace;
  const auto scanAfter = [&](Duration time) {
    clock.Advance(time);
    timers.Scan();
    return std::exchange(trace, "");
  };

  // Returning false keeps a repeating action and true drops it, so this one runs at 2500 ms and
  // 5000 ms and no more.
  EXPECT_EQ(timers.Add(2500ms, 2500ms, [&, runs = 0]() mutable { return trace += 'r', ++runs == 2; }), 1);
  // The message is the trace so far, which is just "f" as this is the first action to run.
  EXPECT_EQ(timers.Add(0ms, 0ms, [&]() -> bool { throw Error(trace += 'f'); }), 2);
  timers.Add(0ms, 0ms, [&] {
    timers.Remove(4);
    timers.Add(0ms, 0ms, [&] { return trace += 'n', true; });
    return trace += 'o', true;
  });
  timers.Add(0ms, 0ms, [&] { return trace += 'x', true; });

  // Action 3 removes action 4 before its turn, so no x appears, and the action it adds waits for
  // the next scan. The one that threw is not run again.
  EXPECT_EQ(scanAfter(0ms), "fo");
  EXPECT_EQ(scanAfter(2499ms), "n");
  EXPECT_EQ(scanAfter(1ms), "r");
  EXPECT_EQ(scanAfter(2499ms), "");
  EXPECT_EQ(scanAfter(1ms), "r");
  EXPECT_EQ(scanAfter(1h), "");
  EXPECT_THAT(log.Lines(), ElementsAre("[Warning] 事件处理异常:f"));
}

}  // namespace
}  // namespace Net::Client
