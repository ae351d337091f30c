/*
 * Runs the stream clients against a server that the test plays byte by byte, once over plain TCP
 * and once over the mixed transport. The fixture listens on loopback and records the client's
 * events and the bodies it delivers. Join connects and, while the client waits, accepts it and
 * gives it uid 10000; from then on a test reads and writes the accepted socket itself. Where a
 * step must happen at a known moment, the test ends the client's own thread and makes the call in
 * its place.
 */
#include <optional>

#include "net/client/ClientRig.h"
#include "net/client/NetworkClient.h"
#include "net/client/TcpClient.h"
#include "support/Hex.h"

namespace Net::Client {
namespace {

/// A test plays the TCP or the mixed server by hand.
template <class Transport>
class Stream : public ClientRig {
 protected:
  static constexpr bool kMixed = std::same_as<Transport, NetworkClient>;
  // Four bytes of length and a check pair; the mixed transport adds a four-byte uid at offset 6.
  static constexpr std::size_t kHead = kMixed ? 10 : 6;

  Stream() {
    if constexpr (kMixed) {
      // The mixed transport sends its datagrams to the stream's port number, which another socket may hold for UDP.
      for (int tries = 1;; ++tries) {
        // Each try drops the last datagram socket and asks for a port afresh. The twentieth
        // failure passes the bind error on.
        datagrams.emplace();
        try {
          listener.Bind({kLoopback, datagrams->Port()});
          break;
        } catch (const Os::SocketError&) {
          if (tries == 20) throw;
        }
      }
    } else {
      listener.Bind({kLoopback, 0});
    }
    listener.Listen(4);
    RecordEvents(client);
    client.SetHeartTime(200, 60'000);
    client.OnRevdBufferHandle.Add([this](const RPCModel& model) { received.push_back(model.Buffer()); });
  }

  static Bytes Packet(const Bytes& body) { return PacketOf(body, kMixed ? std::optional(0) : std::nullopt); }
  [[nodiscard]] std::uint16_t Port() const { return listener.LocalEndPoint().port; }

  void Accept() {
    ASSERT_TRUE(listener.WaitReadable(30s));
    stream = listener.Accept();
    stream->SetNoDelay(true);
  }

  void Admit(int uid) {
    Accept();
    stream->SendAll(Packet(RecordOf(NetCmd::Identify, Pack(uid))));
  }

  // Admit has to run while Connect is still waiting, since a connect that gets no identity fails.
  bool Join() {
    return Connect(client, Port(), [&] { Admit(10000); });
  }

  // Collects exactly `count` bytes, however the stream splits them. An ended stream and 30 seconds
  // of silence both count as 0 bytes and throw.
  Bytes Read(std::size_t count) {
    Bytes bytes(count);
    for (std::span<std::uint8_t> rest = bytes; !rest.empty();) {
      const std::size_t got = stream->WaitReadable(30s) ? stream->Receive(rest).value_or(0) : 0;
      if (got == 0) throw IoError("The stream has ended.");
      rest = rest.subspan(got);
    }
    return bytes;
  }

  /// The body of the next packet that has one.
  Bytes NextBody() {
    const Bytes head = Read(kHead);
    EXPECT_TRUE(!kMixed || IntegerAt<int>(head, 6) == 10000);
    const auto length = IntegerAt<std::uint32_t>(head, 0);
    return length > 0 ? Read(length) : NextBody();
  }

  Os::Socket listener{Os::SocketKind::Tcp};
  std::optional<HandServer> datagrams;  // The mixed server's datagram socket, on the listener's port.
  std::shared_ptr<Os::Socket> stream;
  std::vector<Bytes> received;
  // Declared last and so destroyed first, while the sockets and the vector that its handler fills
  // still exist.
  Brisk<Transport> client;
};

using Transports = testing::Types<TcpClient, NetworkClient>;
TYPED_TEST_SUITE(Stream, Transports);

// Cuts one packet at each inner offset. The first part must have been read before the rest is
// sent, or both could arrive together and the cut would prove nothing.
TYPED_TEST(Stream, ReassemblesPacketsThatAreCutAnywhere) {
  ASSERT_TRUE(this->Join());
  int bytesRead = 0;
  this->client.AbortedThread("NetworkFlowHandle");
  this->client.OnNetworkDataTraffic.Add([&](int, int, int, int bytes, int, int, int) { bytesRead += bytes; });
  const Bytes packet = this->Packet(RecordOf(40, {1, 2, 3}));
  for (std::size_t cut = 1; cut < packet.size(); ++cut) {
    // Takes out what is still counted from the round before, so that bytes reported after the
    // reset belong to this cut.
    this->client.OnNetworkFlowHandle();
    bytesRead = 0;
    this->stream->SendAll(ByteView(packet).first(cut));
    ASSERT_TRUE(Testing::WaitUntil([&] { return this->client.OnNetworkFlowHandle(), bytesRead > 0; }));
    this->stream->SendAll(ByteView(packet).subspan(cut));
    // `received` is not emptied between rounds and `cut` starts at 1, so round three ends with
    // three bodies.
    ASSERT_TRUE(this->Until(this->client, [&] { return this->received.size() == cut; }));
  }
  EXPECT_THAT(this->received, testing::Each(Bytes{1, 2, 3}));
  EXPECT_TRUE(exists(this->folder / "c10000.stream"));
}

TYPED_TEST(Stream, KeepsThePacketInHandInAFileNamedAfterItsUserOrWhereverItIsMoved) {
  ASSERT_TRUE(this->Join());
  EXPECT_EQ(this->client.StackStream(), std::nullopt);
  const Bytes packet = this->Packet(RecordOf(40, Bytes(100, 1)));
  // Fifty bytes end inside the body: the whole packet has 6 + 6 + 100 = 112 bytes over TCP and 116
  // over the mixed transport.
  const auto inHand = [&](const std::filesystem::path& file) {
    this->stream->SendAll(ByteView(packet).first(50));
    return Testing::WaitUntil([&] { return this->client.StackStream() == file; });
  };
  const auto completed = [&] {
    this->stream->SendAll(ByteView(packet).subspan(50));
    return this->Until(this->client, [&] { return std::exchange(this->received, {}).size() == 1; });
  };

  ASSERT_TRUE(inHand(this->folder / "c10000.stream"));
  this->client.SetStackStream(this->folder / "moved.stream");
  EXPECT_EQ(this->client.StackStream(), this->folder / "c10000.stream") << "not while a packet is in hand";
  ASSERT_TRUE(completed());
  EXPECT_EQ(this->client.StackStream(), std::nullopt);
  ASSERT_TRUE(inHand(this->folder / "moved.stream"));
  ASSERT_TRUE(completed());
  this->client.Close(/*await=*/false, 0);
  EXPECT_EQ(this->client.StackStream(), std::nullopt);
}

// The first connection closes with a packet half read; the second must still use the chosen path,
// and neither may fall back on c10000.stream.
TYPED_TEST(Stream, KeepsTheSpillFileThatItsCallerChoseBeforeConnectingOverEveryConnection) {
  const auto chosen = this->folder / "chosen.stream";
  this->client.SetStackStream(chosen);
  const Bytes packet = this->Packet(RecordOf(40, Bytes(100, 1)));
  for (int connection = 0; connection < 2; ++connection) {
    SCOPED_TRACE(connection);
    ASSERT_TRUE(this->Join());
    this->stream->SendAll(ByteView(packet).first(50));
    ASSERT_TRUE(Testing::WaitUntil([&] { return this->client.StackStream() == chosen; }));
    this->client.Close(/*await=*/false, 0);
  }
  EXPECT_FALSE(exists(this->folder / "c10000.stream"));
}

// A record takes 6 + 20,000 bytes, so a body of 20,006 or 40,012 holds one or two whole records;
// another size would mean a record cut in two.
TYPED_TEST(Stream, CutsItsPacketsBetweenRecords) {
  ASSERT_TRUE(this->Join());
  this->client.AbortedThread("SendDataHandle");
  for (int i = 0; i < 300; ++i) this->client.SendRT(40, Bytes(20'000));
  // Some 6 MB may fill the socket's buffers, so the send needs a thread of its own while this one
  // reads.
  const std::jthread sender([&] { this->client.SendDirect(); });
  for (std::size_t total = 0; total < 300 * 20'006;) {
    const std::size_t size = this->NextBody().size();
    ASSERT_THAT(size, testing::AnyOf(20'006u, 40'012u));
    total += size;
  }
}

TYPED_TEST(Stream, ABadHeadOrTheEndOfTheStreamIsALossAndTheNextAttemptStartsClean) {
  // The last zero is the uid of a mixed head, but over TCP the first four bytes of the body.
  // Either way fewer than the 100 announced bytes follow.
  const Bytes half = Pack(100, '\0', '\15', 0, Bytes(20));
  for (const Bytes& last : {Pack(-1, '\0', '\15', 0), Pack(0, '\0', '\0', 0), half}) {
    ASSERT_TRUE(this->Join());
    this->stream->SendAll(last);
    if (last == half) this->stream->Close();
    ASSERT_TRUE(this->Until(this->client, [&] { return this->events.back() == State::ConnectLost; }));
    // Leaves the lost connection unclosed, for the heart thread below to restore.
    if (last == half) break;
    EXPECT_THROW(this->Read(1), IoError) << "the server learns of it at once";
    this->client.Close(false, 0);
  }
  EXPECT_EQ(this->log.Count("[Error] 数据错乱"), 1);
  EXPECT_EQ(this->log.Count("[Error] CRC校验失败:"), 1);

  this->client.SetHeartTime(0, 10);
  this->client.AbortedThread("HeartHandle");
  this->client.StartHeartHandle();
  this->Accept();
  EXPECT_EQ(this->client.UID, 0);
  // The identity shares its packet with another record, which must not be lost when the identity
  // is taken.
  this->stream->SendAll(this->Packet(Pack(RecordOf(NetCmd::Identify, Pack(10001)), RecordOf(40, {7}))));
  ASSERT_TRUE(this->Until(this->client, [&] { return this->events.back() == State::Reconnect; }));
  EXPECT_EQ(this->client.UID, 10001);
  EXPECT_THAT(this->received, ElementsAre(Bytes{7}));
}

TYPED_TEST(Stream, ADisconnectIsNotHiddenByTheLossThatItCauses) {
  ASSERT_TRUE(this->Join());
  this->client.Disconnect(/*reuseSocket=*/false);
  // Each poll sends something, so that the client runs into the closed connection and logs the
  // loss before the events are compared.
  ASSERT_TRUE(Testing::WaitUntil([&] { return this->client.Send(Bytes()), this->log.Has("连接中断!"); }));
  this->client.FixedUpdate();
  EXPECT_THAT(this->events, ElementsAre(State::Connected, State::Disconnect));
}

TYPED_TEST(Stream, WithoutAnIdentityItIsLeftUnconnected) {
  // Nobody accepts here. The listen backlog completes the TCP connection, and the client then
  // waits for an identity that does not come.
  EXPECT_FALSE(this->Connect(this->client, this->Port()));
  EXPECT_TRUE(this->log.Has(this->kMixed ? "[Log] 连接错误:uid赋值失败!" : "[Error] 连接错误:uid赋值失败!"));
  EXPECT_FALSE(this->client.Connected);
  EXPECT_EQ(this->client.Client, nullptr);
  EXPECT_THAT(this->client.ThreadKeys(), IsEmpty());
}

TYPED_TEST(Stream, AServerThatEndsTheStreamBeforeTheIdentityIsNotTakenForNone) {
  for (const State told : {State::ExceededNumber, State::BlockConnection, State::ConnectLost}) {
    EXPECT_FALSE(this->Connect(this->client, this->Port(), [&] {
      this->Accept();
      if (told != State::ConnectLost) {
        const auto cmd = told == State::ExceededNumber ? NetCmd::ExceededNumber : NetCmd::BlockConnection;
        this->stream->SendAll(this->Packet(RecordOf(cmd)));
      }
      this->stream->Close();
    }));
    // What the client says is the first of them; a tick may raise a reason and then the end of the stream too.
    ASSERT_TRUE(this->Until(this->client,
                            [&] { return !this->events.empty() && this->events.back() == State::ConnectFailed; }));
    EXPECT_EQ(this->events.front(), told);
    EXPECT_EQ(std::ranges::count(this->events, told), 1);
    this->events.clear();
  }
}

TYPED_TEST(Stream, AFailedSendIsReportedAndNotCounted) {
  ASSERT_TRUE(this->Join());
  this->client.AbortedThread();
  int failures = 0;
  int packets = 0;
  // A failed plain send would add 100, so a final 1 stands for exactly one failed reliable send.
  this->client.OnSendErrorHandle = [&](ByteView, bool reliable) { failures += reliable ? 1 : 100; };
  this->client.OnNetworkDataTraffic.Add([&](int sent, int, int, int, int, int, int) { packets += sent; });
  this->stream->Close();
  // TCP may still take a send after the other end has closed, so the number of passes is open.
  // Each one that succeeds must have added one packet.
  for (int passes = 0; failures == 0; ++passes) {
    this->client.OnNetworkFlowHandle();
    ASSERT_EQ(packets, passes);
    this->client.SendRT(Bytes{1});
    try {
      this->client.SendDirect();
    } catch (const Os::SocketError&) {
      this->client.OnNetworkFlowHandle();
      EXPECT_EQ(packets, passes);
    }
  }
  EXPECT_EQ(failures, 1);
}

using Mixed = Stream<NetworkClient>;

TEST_F(Mixed, SendsSmallPlainPacketsAsDatagramsAndHearsBothSockets) {
  HandServer& datagrams = *this->datagrams;
  ASSERT_TRUE(Join());
  // 10 bytes of packet head, 6 of record head and 49,984 of payload make 50,000, the largest
  // datagram sent here; one byte more goes over the stream.
  client.Send(40, Bytes(50'000 - 16));
  const Bytes datagram = datagrams.Await(40, kHead);
  EXPECT_EQ(datagram.size(), 50'000u);
  EXPECT_EQ(IntegerAt<int>(datagram, 6), 10000);
  client.Send(41, Bytes(50'001 - 16));
  EXPECT_EQ(NextBody().at(1), 41);
  client.Send(42, Bytes(65'507));  // More than a datagram holds, which the stream does not mind.
  EXPECT_EQ(NextBody().size(), 6u + 65'507);

  // The packet with the wrong head goes first, so that it has had its turn when the good one is
  // delivered.
  datagrams.SendBytes(PacketOf(RecordOf(40, {1})));
  datagrams.SendBytes(Packet(RecordOf(40, {2})));
  ASSERT_TRUE(Until(client, [&] { return !received.empty(); }));
  EXPECT_THAT(received, ElementsAre(Bytes{2})) << "a six-byte head is not this transport's";
}

}  // namespace
}  // namespace Net::Client
